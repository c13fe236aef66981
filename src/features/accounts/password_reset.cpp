/*
 * Lets someone without a working password set a new one through a link that carries a random
 * token. `post_forgot` mails such a link and `post_user_reset_link` hands one to an admin; both
 * have `make_reset_link` store the token first. `post_reset` then trades the token and a new
 * password for a changed hash and a signed-in session.
 */
#include <fmt/format.h>

#include "app/access.h"
#include "app/client.h"
#include "app/known_browsers.h"
#include "app/limits.h"
#include "app/mail.h"
#include "app/passwords.h"
#include "app/request_body.h"
#include "base/crypto.h"
#include "base/log.h"
#include "base/text.h"
#include "db/account_links.h"
#include "features/accounts/accounts.h"
#include "features/accounts/link_base.h"
#include "features/accounts/new_account.h"

namespace quenro::accounts {
namespace {

// An account has no stored language, so the mail speaks both.
constexpr std::string_view reset_mail_body = R"(Hello {name},

To set a new password for your Quenro account, open this link (it works for an hour):

{link}

If you didn't ask for this, nothing changes: just ignore this mail.

你好 {name}，打开上面的链接就可以设置新密码（一小时内有效）。
)";

Checked<std::string> make_reset_link(AppState& state, int64_t user_id, std::string_view base) {
    const auto token = random_token();
    // The token is stored before the link is put together, so a failure here means that no link
    // goes out which the database doesn't know.
    TRY(saved(add_password_reset(state.core_db, token, user_id)));
    return fmt::format("{}?reset={}", base, token);
}

Task<Reply> post_forgot(AppState& state, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    if (!mail_enabled(state)) {
        co_return error_reply(503, "Mail isn't set up here: ask the admin to give you a link to set a new password.");
    }
    // The try is counted before the account is looked up, so asking for unknown addresses uses up
    // the limit too.
    CO_TRY(count_try(state, limits::reset_mails, request.headers));

    const auto base = mailed_link_base(state.settings, "/", request.headers, body);
    if (!base) log_failure("no link to set a new password was mailed: QUENRO_PUBLIC_URL is needed for that");
    const auto user = CO_TRY(user_with_email(state.core_db, to_lower(trim(body["who"].as_string().value_or("")))));
    // An address without an account gets the same ok as one whose mail went out. A missing `base`
    // ends here as well, and only the log tells of it.
    if (!base || !user) co_return ok_reply();

    const auto link = CO_TRY(make_reset_link(state, user->id, *base));
    const Mail mail{.to = CO_TRY(user_email(state.core_db, user->id)),
                    .subject = "Quenro: set a new password",
                    .body = fmt::format(reset_mail_body, fmt::arg("name", user->name), fmt::arg("link", link))};
    // Delivery is awaited, unlike with `send_mail`, so that the visitor hears of a failure instead
    // of waiting for a mail that won't come.
    if (const auto sent = co_await deliver_mail(state, mail); !sent) {
        log_failure("mail to {}: {}", user->name, sent.error().message);
        co_return error_reply(502, "The mail couldn't be sent; try again later or ask the admin.");
    }
    co_return ok_reply();
}

Task<Reply> refuse_old_link(AppState& state) {
    // Both checks in `post_reset` end here, so a token refused before the hash and one refused
    // after it get the same pause and the same words.
    co_await pause_after_wrong_guess(state);
    co_return error_reply(400, "That link is old or was used already: ask for a new one.");
}

Task<Reply> post_reset(AppState& state, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    // The password comes first: one that is too short is refused before the token is touched, and
    // the link still works for the next attempt.
    const auto password = CO_TRY(chosen_password(body));
    const auto token = body["token"].string_or();
    // A guessed token isn't worth a hash.
    if (!CO_TRY(user_by_reset(state.core_db, token))) co_return co_await refuse_old_link(state);

    const auto hash = co_await make_password_hash(state, password);
    const auto session_token = random_token();
    // Hashing takes a while, and another request may use the token meanwhile. So this call, which
    // gets the token, the hash and the new session together, has the last word, not the lookup
    // above.
    const auto user = CO_TRY(
        saved(reset_password_sign_in(state.core_db, {.token = token, .hash = hash, .session_token = session_token})));
    if (!user) co_return co_await refuse_old_link(state);

    const json::Value answer = json::Object{{"ok", true}, {"user", user->name}};
    // The cookie carries the session token that was just stored, so the visitor is signed in
    // without typing the new password again.
    auto reply = with_session_cookie(json_reply(answer), request.headers, session_token);
    remember_browser(state, reply, request.headers, designer_browser(user->id));
    co_return reply;
}

Reply post_user_reset_link(AppState& state, const Request& request) {
    const auto id = TRY(request.path_integer("id"));
    const auto body = TRY(json_body(request));
    TRY(require_admin(state, request.headers));
    if (!TRY(user_by_id(state.core_db, id))) return error_reply(404, "No such account.");

    // Unlike in `mailed_link_base`, the page named by the request will do on any host, because the
    // link goes back to the admin who asked and not to someone else's mailbox.
    const auto base = public_page(state.settings, "/").value_or(external_base_url(request.headers, body));
    const auto link = TRY(make_reset_link(state, id, base));
    return json_reply(json::Object{{"link", link}, {"hours", reset_link_hours}});
}

}  // namespace

void add_password_reset_routes(Router& routes) {
    routes.post("/api/forgot", post_forgot);
    routes.post("/api/reset", post_reset);
    routes.post("/api/users/{id}/reset-link", post_user_reset_link);
}

}  // namespace quenro::accounts
