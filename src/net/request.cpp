/*
 * Gives handlers checked access to the parts of a request. What a client got wrong comes back as a
 * `Refusal` with its HTTP status, while a handler's own mistake throws.
 */
#include "net/request.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "base/number.h"
#include "base/text.h"
#include "net/server/memory_budget.h"

namespace quenro {
namespace {

// A pair costs 64 bytes however short it is, so a body of nothing but "a&" would grow thirtyfold.
constexpr ptrdiff_t form_pair_limit = 100'000;

// The content type without its parameters.
std::string media_type(const Headers& headers) {
    // Lowered so that callers can compare exactly. A missing header gives an empty text, which
    // they refuse like any wrong type.
    return ascii_lower(trim(before_any(headers.get("content-type").value_or(""), ";")));
}

}  // namespace

Result<void, Refusal> Request::claim_memory(size_t bytes) const {
    // A request without a lease isn't counted, and the claim succeeds.
    if (memory != nullptr && !memory->grow(bytes)) return server_busy();
    return {};
}

const std::string& Request::path_text(std::string_view name) const {
    const auto found = std::ranges::find(path_parameters, name, &TextPairs::value_type::first);
    if (found == path_parameters.end()) throw std::logic_error(fmt::format("the route has no parameter {}", name));
    return found->second;
}

Result<int64_t, Refusal> Request::path_integer(std::string_view name) const {
    const auto number = parse_integer(path_text(name));
    if (!number) return refuse(400, fmt::format("Invalid URL: `{}` must be a whole number", name));
    return *number;
}

std::optional<std::string> Request::query_value(std::string_view name) const {
    std::optional<std::string> last;
    // Later values overwrite earlier ones, so "a=1&a=2" gives "2" for "a".
    for (auto& [key, value] : form_urldecode(query)) {
        if (key == name) last = std::move(value);
    }
    return last;
}

Result<TextPairs, Refusal> Request::form_pairs() const {
    if (media_type(headers) != "application/x-www-form-urlencoded") {
        return refuse(415, "Expected request with `Content-Type: application/x-www-form-urlencoded`");
    }
    // Counting separators needs no decoding, so both the limit and the memory claim come before
    // the pairs are built. 99,999 separators make 100,000 pairs and pass; one more is refused.
    const auto pair_count = std::ranges::count(body, '&') + 1;
    if (pair_count > form_pair_limit) return refuse(413, "The form has too many fields");
    TRY(claim_memory(pair_count * sizeof(TextPairs::value_type)));
    return form_urldecode(body);
}

Result<void, Refusal> Request::require_json_content() const {
    const auto type = media_type(headers);
    // Takes "application/problem+json; charset=utf-8", whose parameter is already cut off, but not
    // "text/json".
    if (type == "application/json" || (type.starts_with("application/") && type.ends_with("+json"))) return {};
    return refuse(415, "Expected request with `Content-Type: application/json`");
}

Result<void, Refusal> Request::require_text_body() const {
    if (!is_utf8(body)) return refuse(400, "Request body didn't contain valid UTF-8");
    return {};
}

std::optional<std::string_view> find_cookie(const Headers& headers, std::string_view name) {
    for (const auto piece : split(headers.get_visible("cookie").value_or(""), ";")) {
        // Splits at the first "=", so "a=b=c" holds "b=c" under "a". A piece without "=" is
        // skipped.
        const auto cookie = split_first(trim(piece), "=");
        if (cookie && cookie->before == name) return cookie->after;
    }
    return std::nullopt;
}

}  // namespace quenro
