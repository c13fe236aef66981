/*
 * Decides whose Stripe key a shop's payments use, and builds and sends requests to Stripe's API. A
 * shop pays in either through the platform's key and its connected account or through a key of its
 * own, and the v1 requests carry whichever was found. The builders only fill in a request; nothing
 * is sent before `ask_stripe`.
 */
#include "features/shop/stripe.h"

#include <algorithm>
#include <utility>

#include <fmt/core.h>

#include "app/sites.h"
#include "app/stripe_settings.h"
#include "base/base64.h"
#include "base/text.h"
#include "db/settings.h"
#include "json/reader.h"

namespace quenro::shop {
namespace {

constexpr auto v2_version = "2026-11-18.preview";
// 4 times 2^20, so 4,194,304 bytes; set on each request as the most that will be read of an
// answer.
constexpr size_t most_answer_bytes = size_t{4} << 20U;
constexpr size_t most_session_id_bytes = 200;

ClientRequest new_request(const AppState& state, std::string_view method, std::string_view interface,
                          std::string_view path) {
    ClientRequest request;
    request.method = method;
    request.url = fmt::format("{}/{}/{}", state.settings.stripe_url, interface, path);
    request.answer_limit = most_answer_bytes;
    return request;
}

}  // namespace

DbResult<std::optional<StripeCredentials>> shop_stripe_account(AppState& state, std::string_view site) {
    const auto db = site_db(state, site);

    // The connected account goes first, but only with a platform key configured, an account stored
    // and its ready setting at "1". If one of these is lacking, the shop's own key is tried.
    // Nothing at all means that the shop takes no cards, while a failed read is an error, so that
    // callers can tell the two apart.
    if (const auto& platform_key = state.settings.stripe_platform_key; !platform_key.empty()) {
        auto account = TRY(get_setting(*db, stripe_account_setting)).value_or("");
        if (!account.empty() && TRY(get_setting(*db, stripe_ready_setting)) == "1") {
            return StripeCredentials{.secret_key = platform_key, .account = std::move(account)};
        }
    }

    auto own_key = TRY(get_setting(*db, stripe_key_setting)).value_or("");
    if (own_key.empty()) return std::nullopt;
    return StripeCredentials{.secret_key = std::move(own_key), .account = ""};
}

// Shops connected to the platform share its key, so the account is added after a colon to tell
// them apart.
std::string stripe_mode(const StripeCredentials& credentials) {
    const std::string mode(stripe_key_mode(credentials.secret_key));
    return credentials.account.empty() ? mode : mode + ":" + credentials.account;
}

// Letters, digits and "_" only, 1 to 200 of them, so an id put into a request path can't bring
// along a "/" or "?" that would change it.
bool is_session_id(std::string_view text) {
    const auto is_allowed = [](char c) { return is_ascii_alphanumeric(c) || c == '_'; };
    return !text.empty() && text.size() <= most_session_id_bytes && std::ranges::all_of(text, is_allowed);
}

ClientRequest stripe_v1_request(const AppState& state, const StripeCredentials& credentials, std::string_view path) {
    auto request = new_request(state, "GET", "v1", path);
    // Basic authentication with the key as user name and an empty password, hence the colon at the
    // end.
    request.headers.add("authorization", "Basic " + base64_encode(credentials.secret_key + ":"));
    if (!credentials.account.empty()) request.headers.add("Stripe-Account", credentials.account);
    return request;
}

ClientRequest stripe_v1_post(const AppState& state, const StripeCredentials& credentials, std::string_view path,
                             const TextPairs& form) {
    auto request = stripe_v1_request(state, credentials, path);
    // Starts from the GET request to get the same authorization and account headers, then turns it
    // into a form post.
    request.method = "POST";
    request.headers.add("content-type", "application/x-www-form-urlencoded");
    request.body = form_urlencode(form);
    return request;
}

// Takes no shop credentials: these calls are made as the platform itself, so they need the
// platform key to be configured.
ClientRequest stripe_v2_request(const AppState& state, std::string_view method, std::string_view path) {
    auto request = new_request(state, method, "v2/core", path);
    request.headers.add("authorization", "Bearer " + state.settings.stripe_platform_key);
    request.headers.add("Stripe-Version", v2_version);
    return request;
}

Task<Result<json::Value>> ask_stripe(AppState& state, ClientRequest request) {
    const auto answer = co_await state.http_client.send(std::move(request));
    if (!answer) co_return fail(answer.error().message);
    // Only a request that got no answer is an error here. The HTTP status isn't looked at, and an
    // answer that isn't JSON becomes null, so callers must check for the members they need.
    co_return json::parse(answer->body).value_or(nullptr);
}

}  // namespace quenro::shop
