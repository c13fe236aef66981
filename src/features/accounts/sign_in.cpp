/*
 * Signs designers in by name and password, and out again. `post_login` opens a counted try before
 * any password is hashed, and marks it as succeeded only once a session is stored. A wrong
 * password, or a session that wasn't stored, marks it as failed and is refused after a pause. With
 * accounts off no session is made, and the answer depends on where the request was made.
 */
#include "app/access.h"
#include "app/client.h"
#include "app/hosts/hosts.h"
#include "app/known_browsers.h"
#include "app/limits.h"
#include "app/passwords.h"
#include "app/request_body.h"
#include "base/crypto.h"
#include "base/text.h"
#include "features/accounts/accounts.h"

namespace quenro::accounts {
namespace {

// A name without an account is checked all the same, so that its refusal takes as long as a wrong password's.
Task<bool> check_password_of(AppState& state, std::string_view password, const std::optional<Credentials>& account) {
    if (!account) co_return co_await check_password_of_nobody(state, password);
    co_return co_await check_password(state, password, account->hash);
}

// Passwords are stored as they were typed, but a pasted one often brings white space along.
Task<bool> is_right_password(AppState& state, std::string_view typed, const std::optional<Credentials>& account) {
    if (co_await check_password_of(state, typed, account)) co_return true;
    // Without white space at its ends the text would only be checked a second time. A pasted
    // "secret " is tried as it is first and then as "secret", so a password that really ends in a
    // space still works.
    if (trim(typed) == typed) co_return false;
    co_return co_await check_password_of(state, trim(typed), account);
}

Task<Reply> post_login(AppState& state, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    if (state.settings.accounts_off) {
        // Elsewhere a browser would show the form again and again, since nobody can be signed in.
        if (!is_asked_at_this_computer(state.settings, request.headers)) {
            co_return error_reply(403, no_sign_in_here(state.settings, request.headers));
        }
        co_return ok_reply();
    }
    const auto name = trim(body["name"].as_string().value_or(""));
    // An empty name stands for the admin's, so a form with just a password can sign the admin in.
    // Lower case matches the way `chosen_name` prepares names for storing.
    const auto typed_name = ascii_lower(name.empty() ? admin_name : name);
    const auto account = CO_TRY(with_context("couldn't read the accounts", user_by_name(state.core_db, typed_name)));
    // If the try is refused, the request ends before the password is checked, so it costs no hash.
    // The typed name is passed even if no account has it.
    auto counted = CO_TRY(co_await begin_password_try(
        state, request.headers,
        {.realm = "designer",
         .typed = typed_name,
         .account = account ? std::optional(designer_browser(account->user.id)) : std::nullopt}));

    const auto password = body["password"].string_or();
    const bool is_right = co_await is_right_password(state, password, account);
    if (is_right && account) {
        if (account->user.admin) remember_admin_host(state, request.headers.get("host").value_or(""));
        const auto token = random_token();
        // The insert gets the credentials that were just checked and can report that it stored
        // nothing. The request then ends as a wrong password does, with no cookie set.
        const bool is_stored = CO_TRY(saved(insert_session_for(state.core_db, token, *account)));
        if (is_stored) {
            counted.succeeded();
            auto reply = signed_in_reply(request.headers, token, account->user);
            remember_browser(state, reply, request.headers, designer_browser(account->user.id));
            co_return reply;
        }
    }

    counted.failed();
    co_await pause_after_wrong_guess(state);
    co_return error_reply(401, "That name or password isn't right.");
}

Reply post_logout(AppState& state, const Request& request) {
    // Without a session cookie there is nothing to delete, and the answer is still ok.
    if (const auto token = session_cookie(request.headers)) TRY(saved(delete_session(state.core_db, *token)));
    return ok_reply();
}

}  // namespace

void add_sign_in_routes(Router& routes) {
    routes.post("/api/login", post_login);
    routes.post("/api/logout", post_logout);
}

}  // namespace quenro::accounts
