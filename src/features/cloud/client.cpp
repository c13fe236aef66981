/*
 * Calls the cloud on behalf of a server that is a copy of it, and looks after the session used for
 * that. cloud_request takes a session from the call or from the settings, signs in with the
 * password if there is none, and tries once more when the cloud answers 401. cloud_status only
 * asks whether the kept session still belongs to the first account, and records the result. The
 * kept token is shared by both, and an empty one means signed out.
 */
#include "features/cloud/client.h"

#include <chrono>

#include <fmt/format.h>

#include "app/limits.h"
#include "base/clock.h"
#include "base/text.h"
#include "db/settings.h"
#include "db/users.h"
#include "json/json.h"

namespace quenro::cloud {
namespace {

using namespace std::chrono_literals;

// Used in both directions: cut off in session_token and put back in show_session, so a token is
// kept as the bare value.
constexpr std::string_view cookie_prefix = "quenro=";

constexpr auto sign_in_time_limit = 30s;
constexpr auto request_time_limit = 300s;
constexpr auto check_time_limit = 15s;
// Enough for one stale session: the first attempt finds it refused, the second signs in anew.
constexpr int most_attempts = 2;
// An export is a whole account, with every version of every project.
constexpr size_t largest_answer_bytes = size_t{2} << 30U;

// The stop token lets a shutdown break off a request that could otherwise run for its whole time
// limit.
ClientRequest request_to(AppState& state, std::string_view path, std::chrono::seconds time_limit) {
    return {.url = state.settings.cloud_url + std::string(path),
            .time_limit = time_limit,
            .answer_limit = largest_answer_bytes,
            .stop = state.stopping.get_token()};
}

void post_json(ClientRequest& request, std::string body) {
    request.method = "POST";
    request.headers.set("content-type", "application/json");
    request.body = std::move(body);
}

void show_session(ClientRequest& request, std::string_view token) {
    request.headers.set("cookie", fmt::format("{}{}", cookie_prefix, token));
}

// An answer whose body broke off counts as one without a body.
Task<Checked<ClientResponse>> exchange(AppState& state, ClientRequest request) {
    auto answer = co_await state.http_client.send(std::move(request));
    if (answer) co_return std::move(*answer);
    // A 401 whose body was lost still reaches the callers as a 401. Only status 0, where no answer
    // came, becomes the 502.
    if (answer.error().status != 0) co_return ClientResponse{.status = answer.error().status};
    co_return error_reply(502, fmt::format("The Quenro cloud at {} doesn't answer.", state.settings.cloud_url));
}

// An unreadable body becomes null, so that callers fall back to their own wording instead of
// failing.
json::Value body_or_null(const ClientResponse& answer) {
    return json::parse(answer.body).value_or(nullptr);
}

Checked<std::string> session_token(const Headers& headers) {
    for (const auto cookie : headers.get_all("set-cookie")) {
        // The token is later sent back in a request header, so a cookie with other characters is
        // passed over.
        if (!is_visible_ascii(cookie)) continue;
        // "quenro=abc; Path=/" is cut at the semicolon to "quenro=abc" and gives "abc". The first
        // cookie with the prefix wins.
        if (const auto token = strip_prefix(trim(before_any(cookie, ";")), cookie_prefix)) return std::string(*token);
    }
    return error_reply(502, "The cloud didn't sign in.");
}

Checked<json::Value> read_answer(const ClientResponse& answer) {
    auto body = json::parse(answer.body);
    if (!body) return error_reply(502, "The cloud's answer wasn't readable.");
    // The cloud's own status isn't passed on: whatever it refuses becomes a 502 here, with its
    // error text if it sent one.
    if (!answer.is_success()) return error_reply(502, (*body)["error"].string_or("The cloud said no."));
    return std::move(*body);
}

// The "password_needed" member tells this 401 apart from that of a refused password, which carries
// only an error.
std::unexpected<ErrorReply> ask_for_password() {
    const json::Object body{{"error", "Your Quenro cloud password, please."}, {"password_needed", true}};
    return std::unexpected(ErrorReply(json_reply(body, 401)));
}

// While a copy is being connected, it is the account that is about to be the first.
Checked<bool> owns_kept_session(AppState& state, std::string_view name) {
    const auto first = TRY(first_account_name(state.core_db));
    return !first || *first == name;
}

Task<LinkStatus> ask_about_session(AppState& state, std::string_view name) {
    const auto kept = cloud_token(state);
    // Not known to be signed out: asked again at the next check.
    if (!kept) co_return LinkStatus::Offline;
    const auto& token = *kept;
    if (token.empty()) co_return LinkStatus::SignIn;

    auto request = request_to(state, "/api/status", check_time_limit);
    show_session(request, token);
    const auto answer = co_await exchange(state, std::move(request));
    // Only a successful answer can show that the session is gone; anything else leaves that open,
    // and so counts as offline.
    if (!answer || !answer->is_success()) co_return LinkStatus::Offline;

    const auto status = body_or_null(*answer);
    // A session of some other account is no use here, so it asks for a new sign-in just as a
    // lapsed one does.
    const bool is_ours = status["signed"].bool_or() && equal_ignoring_ascii_case(status["user"].string_or(), name);
    co_return is_ours ? LinkStatus::Ok : LinkStatus::SignIn;
}

Task<Checked<std::string>> ask_cloud_to_sign_in(AppState& state, std::string_view name, std::string_view password) {
    auto request = request_to(state, "/api/login", sign_in_time_limit);
    post_json(request, json::write(json::Object{{"name", name}, {"password", password}}));
    const auto answer = CO_TRY(co_await exchange(state, std::move(request)));

    if (answer.is_success()) co_return session_token(answer.headers);
    co_return error_reply(401,
                          body_or_null(answer)["error"].string_or("The cloud didn't take that name and password."));
}

std::unexpected<ErrorReply> only_the_owner(AppState& state) {
    // A failed lookup and a server without accounts both leave the name empty.
    const auto first = first_account_name(state.core_db).value_or(std::nullopt).value_or("");
    return error_reply(403, fmt::format("Only {} signs this Quenro in to the cloud.", first));
}

}  // namespace

Checked<> require_cloud(const Settings& settings) {
    if (settings.cloud_url.empty()) return error_reply(404, "This Quenro isn't a copy of a cloud one.");
    return {};
}

// A token never kept reads as empty, just like one that was cleared; only a failing database gives
// an error.
DbResult<std::string> cloud_token(AppState& state) {
    return TRY(get_setting(state.core_db, cloud_token_key)).value_or("");
}

Checked<> keep_cloud_token(AppState& state, std::string_view token) {
    return saved(set_setting(state.core_db, cloud_token_key, token));
}

Task<Checked<std::string>> cloud_sign_in(AppState& state, std::string_view name, std::string_view password) {
    CO_TRY(require_cloud(state.settings));
    // The cloud counts wrong passwords by the copy's address, so the copy stops short of that, and the cloud never
    // locks it out.
    auto counted = CO_TRY(co_await CountedTry::begin(state, {shared_count(limits::cloud_sign_ins)}));
    auto token = co_await ask_cloud_to_sign_in(state, name, password);
    // ask_cloud_to_sign_in gives 401 for every answer that isn't a success, and only that stays
    // counted as a wrong try. No answer, or a sign-in without a cookie, is a 502 and isn't held
    // against the copy.
    if (token || token.error().response.status != 401) counted.succeeded();
    co_return token;
}

// Works in two ways. With a session in the call, that one is used and the settings stay untouched.
// Without one, the kept session is used, for the owner only, and each change to it is stored.
Task<Checked<json::Value>> cloud_request(AppState& state, CloudCall call) {
    CO_TRY(require_cloud(state.settings));
    const bool is_owner = CO_TRY(owns_kept_session(state, call.name));
    // No one else may try passwords at the cloud from the copy's address.
    if (!is_owner && call.session.empty()) co_return only_the_owner(state);
    const bool keeps_session = call.session.empty();

    auto token = keeps_session ? CO_TRY(cloud_token(state)) : std::string(call.session);
    // With a stale token and a password, the first pass gets a 401 and clears the token, and the
    // second signs in and sends again. Without a password, the second pass breaks off and the
    // caller is asked for one.
    for (int attempt = 0; attempt < most_attempts; ++attempt) {
        if (token.empty()) {
            if (call.password.empty()) break;
            token = CO_TRY(co_await cloud_sign_in(state, call.name, call.password));
            // Stored before the request is sent, so that the new session outlives a request that
            // fails.
            if (keeps_session) CO_TRY(keep_cloud_token(state, token));
        }

        auto request = request_to(state, call.path, request_time_limit);
        show_session(request, token);
        // The body is copied, not moved, because a second attempt has to send it again.
        if (call.body) post_json(request, *call.body);
        const auto answer = CO_TRY(co_await exchange(state, std::move(request)));
        // The answer can be as large as a whole account, so it is parsed on the slow-work pool.
        // The lambda may hold a reference to it, since this coroutine keeps it until the work is
        // awaited.
        if (answer.status != 401) co_return co_await run_on(state.slow_work, [&] { return read_answer(answer); });

        // Forgotten in the settings too, so that neither a later call nor cloud_status tries the
        // refused session again.
        token.clear();
        if (keeps_session) CO_TRY(keep_cloud_token(state, token));
    }
    co_return ask_for_password();
}

Task<LinkStatus> cloud_status(AppState& state) {
    // A failed lookup counts as having no account, and in both cases nothing is recorded.
    const auto name = first_account_name(state.core_db).value_or(std::nullopt);
    if (!name) co_return LinkStatus::None;

    const auto status = co_await ask_about_session(state, *name);
    // The time is read after the answer has come, so it tells when the status was learned, not
    // when it was asked for.
    state.cloud_link.record(status, now_secs());
    co_return status;
}

}  // namespace quenro::cloud
