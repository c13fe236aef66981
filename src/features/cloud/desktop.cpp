// The way into a copy: where its designer works, and whether the cloud still knows the account.

#include <chrono>

#include <fmt/format.h>

#include "app/access.h"
#include "app/request_body.h"
#include "base/text.h"
#include "base/wakeup.h"
#include "db/settings.h"
#include "db/users.h"
#include "features/cloud/client.h"
#include "features/cloud/cloud.h"
#include "features/cloud/pages.h"

namespace quenro::cloud {
namespace {

constexpr std::string_view mode_key = "mode";
constexpr std::chrono::seconds time_between_checks(300);
constexpr int see_other = 303;

std::string stored_mode(AppState& state) {
    // Only which page opens first.
    return shown_setting(state.core_db, mode_key).value_or("");
}

// Keeps only ASCII letters, digits and ".".
std::string percent_encode_strict(std::string_view text) {
    std::string encoded;
    for (const char c : text) {
        if (is_ascii_alphanumeric(c) || c == '.') {
            encoded += c;
        } else {
            // Without the cast, a byte above 127 could be a negative char and lose its two-digit
            // form. With it, byte 0xE6 becomes %E6, and ":" becomes %3A.
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return encoded;
}

std::string cloud_editor_url(const Settings& settings) {
    // The whole address travels as one query value, so its own ":" and "/" are encoded too, and a
    // "&" in it can't end the value early.
    return settings.cloud_url + "/app?desktop=" + percent_encode_strict(settings.public_url);
}

Reply get_start(AppState& state, const Request& /*request*/) {
    if (!is_desktop_copy(state.settings)) return Response{.status = 404};
    return start_page(state.settings, stored_mode(state));
}

Reply get_connect(AppState& state, const Request& /*request*/) {
    // A failed read of the accounts is answered as an error; it doesn't open the page for an empty
    // copy.
    if (state.settings.cloud_url.empty() || TRY(has_users(state.core_db))) return redirect_response(see_other, "app");
    return connect_page(state.settings);
}

Reply post_desktop_mode(AppState& state, const Request& request) {
    const auto mode = TRY(json_body(request))["mode"].string_or();
    if (!is_desktop_copy(state.settings)) return error_reply(404, "Only Quenro on a computer has this.");
    if (mode != "online" && mode != "offline") return error_reply(400, "online or offline");
    TRY(saved(set_setting(state.core_db, mode_key, mode)));

    // The choice is stored by now, so the next visit to the front page follows it. Offline leads
    // to the editor once there is an account, and before that to the page that makes the first
    // one.
    const auto* local_page = TRY(has_users(state.core_db)) ? "app" : "connect";
    const auto go = mode == "online" ? cloud_editor_url(state.settings) : local_page;
    return json_reply(json::Object{{"go", go}, {"mode", mode}});
}

// Whose password the lock page asks for. A stranger isn't told whose account this is.
Task<Reply> post_cloud_check(AppState& state, const Request& request) {
    const auto status = co_await cloud_status(state);
    const auto is_signed_in = CO_TRY(current_user(state, request.headers)).has_value();
    const auto user = is_signed_in ? CO_TRY(first_account_name(state.core_db)) : std::nullopt;
    co_return json_reply(json::Object{{"state", link_status_word(status)}, {"user", user}});
}

}  // namespace

bool awaits_first_account(AppState& state) {
    // A failed read counts as having accounts, so an error in the database doesn't pass for an
    // empty copy.
    return !state.settings.cloud_url.empty() && !has_users(state.core_db).value_or(true);
}

std::optional<Response> desktop_mode_redirect(AppState& state) {
    if (!is_desktop_copy(state.settings)) return std::nullopt;

    const auto mode = stored_mode(state);
    // Three cases: offline stays on this computer, online leads to the cloud's editor, and
    // anything else, such as no choice yet, to the start page.
    if (mode == "offline") return std::nullopt;
    return redirect_response(see_other, mode == "online" ? cloud_editor_url(state.settings) : "start");
}

Task<> cloud_watch(AppState& state) {
    while (!state.stopping.stop_requested()) {
        // The check comes before the wait, so the link's state is asked for at the start and not
        // five minutes later. The sleep gets the stop token, as the loop's own test runs just once
        // a round.
        co_await cloud_status(state);
        co_await sleep_for(time_between_checks, state.stopping.get_token());
    }
}

void add_desktop_routes(Router& routes) {
    routes.get("/start", get_start);
    routes.get("/connect", get_connect);
    routes.post("/api/desktop/mode", post_desktop_mode);
    routes.post("/api/cloud/check", post_cloud_check);
}

}  // namespace quenro::cloud
