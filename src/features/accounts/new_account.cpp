/*
 * Reads the name and password for an account and turns a failed insert into a refusal, so that
 * signing up directly and activating by mail go by the same rules.
 */
#include "features/accounts/new_account.h"

#include "app/names.h"
#include "base/text.h"

namespace quenro::accounts {
namespace {

constexpr size_t shortest_password = 8;

}  // namespace

Checked<std::string> chosen_name(const json::Value& body) {
    auto name = to_lower(trim(body["name"].as_string().value_or("")));
    TRY(or_reply(400, check_site_name(name)));
    return name;
}

Checked<std::string> chosen_password(const json::Value& body) {
    auto password = body["password"].string_or();
    // White space isn't trimmed, so it counts: seven letters and a space pass.
    if (count_chars(password) < shortest_password)
        return error_reply(400, "A password of 8 characters or more, please.");
    return password;
}

Checked<int64_t> created(DbResult<int64_t> id, std::string_view when_taken) {
    if (!id && id.error().is_unique_violation) return error_reply(409, when_taken);
    return saved(std::move(id));
}

}  // namespace quenro::accounts
