/*
 * Holds the steps that handlers share when they work on a project's document: locking it for its
 * owner, parsing what was sent, loading it, checking the account's storage and storing it.
 * Failures come back as replies ready to send.
 */
#include "features/projects/document.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "app/access.h"
#include "app/sites.h"
#include "base/text.h"
#include "db/projects.h"
#include "features/projects/projects.h"
#include "site/parse.h"
#include "site/site_json.h"

namespace quenro::projects {
namespace {

// With one decimal, and none when it is 0: a total just above a quota must not read as the quota.
std::string megabytes_rounded_up(int64_t bytes) {
    constexpr int64_t megabyte = int64_t{1} << 20;
    // Adding one less than the divisor rounds up: 1048576 bytes give 10 tenths, "1", and one byte
    // more gives 11, "1.1".
    const auto tenths = (bytes * 10 + megabyte - 1) / megabyte;
    return tenths % 10 == 0 ? fmt::format("{}", tenths / 10) : fmt::format("{}.{}", tenths / 10, tenths % 10);
}

}  // namespace

// The first check finds whose lock to take, and the second makes sure of the answer once it is
// held. The lock lives in the result, so keep that until the work is done.
Checked<LockedProject> lock_own_project(AppState& state, const Headers& headers, std::string_view site_id) {
    auto lock = state.designers.lock(TRY(require_site_editor(state, headers, site_id)).name);
    // While this waited, the project may have been deleted and its id taken by another account.
    auto owner = TRY(require_site_editor(state, headers, site_id));
    return LockedProject{.owner = std::move(owner), .lock = std::move(lock)};
}

Site without_pages(Site site) {
    site.layout = {};
    site.pages.clear();
    return site;
}

Checked<Site> read_sent_site(std::string_view body) {
    // Text that isn't valid UTF-8 is repaired before parsing rather than refused for that alone.
    return or_reply(400, is_utf8(body) ? parse_site(body) : parse_site(lossy_utf8(body)), "not an Quenro project: ");
}

Checked<Site> require_site(AppState& state, std::string_view site_id) {
    auto site = TRY(load_site(state, site_id));
    if (!site) return error_reply(404, "no such project");
    return std::move(*site);
}

Checked<> check_storage(AppState& state, const User& user, std::string_view site_id, std::string_view body,
                        Quota quota) {
    const auto db = designer_db(state, user.name);
    if (user.admin) return {};
    const auto reading = "couldn't save";
    // The project's stored size is left out of the sum, because the new body replaces it.
    const auto total = TRY(with_context(reading, other_projects_bytes(*db, user.id, site_id))) + std::ssize(body);
    if (total <= state.settings.user_bytes) return {};
    // Lets an account already over its quota save a project that doesn't grow. With a quota of 50
    // MB and 60 in use, 20 of them this project's, a body of 18 makes 58 and passes; one of 21
    // makes 61 and is refused.
    if (quota == Quota::OnGrowth && total <= TRY(with_context(reading, other_projects_bytes(*db, user.id, ""))))
        return {};
    return error_reply(413,
                       fmt::format("Not saved: your sites would take {} MB, more than the {} MB an account has here. "
                                   "Use smaller pictures, or delete a site you don't need.",
                                   megabytes_rounded_up(total), megabytes_rounded_up(state.settings.user_bytes)));
}

Checked<bool> store_site(AppState& state, const User& owner, std::string_view site_id, const Site& site) {
    // Written out once, so that the size checked is the size stored.
    const auto body = write_site_json(site);
    TRY(check_storage(state, owner, site_id, body, Quota::OnGrowth));
    return saved(store_project(
        state, {.site = site_id, .owner_id = owner.id, .saver_id = owner.id, .name = site.name, .body = body}));
}

}  // namespace quenro::projects
