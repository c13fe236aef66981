/*
 * Serves a signed-in designer's own account: showing and changing its notification target, Stripe
 * key and password, deleting it, and sending a test notification. The target and the key are kept
 * in the designer's own database, the password's hash in the core one. Changing the password and
 * deleting the account both go through `confirm_account`, so a session alone isn't enough for
 * either unless accounts are off. The test uses the stored target, so a new one has to be saved
 * first.
 */
#include <optional>

#include <fmt/format.h>

#include "app/access.h"
#include "app/mail.h"
#include "app/names.h"
#include "app/notify.h"
#include "app/passwords.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "app/stripe_settings.h"
#include "base/text.h"
#include "db/settings.h"
#include "features/accounts/accounts.h"
#include "features/accounts/new_account.h"
#include "features/accounts/removal.h"
#include "net/reason_phrase.h"

namespace quenro::accounts {
namespace {

constexpr size_t longest_notify_target = 300;

Reply get_me(AppState& state, const Request& request) {
    const auto user = TRY(require_user(state, request.headers));
    const auto db = user_db(state, user.id);
    // The answer holds what `stripe_key_mode` makes of the Stripe key, not the key as it was
    // stored.
    return json_reply(json::Object{
        {"name", user.name},
        {"admin", user.admin},
        {"notify", shown_setting(*db, notify_setting).value_or("")},
        {"stripe", stripe_key_mode(shown_setting(*db, stripe_key_setting).value_or(""))},
    });
}

Checked<> save_notify_target(DesignerDb& db, std::string_view target) {
    // An empty target passes and is stored; `post_me_test` takes that as none saved.
    if (!target.empty() && !is_web_address(target) && !looks_like_email(target)) {
        return error_reply(
            400,
            "Give an email address, or an address starting with https:// (for example https://ntfy.sh/your-topic).");
    }
    return saved(set_setting(db, notify_setting, first_chars(target, longest_notify_target)));
}

Checked<> save_stripe_key(DesignerDb& db, std::string_view key) {
    // Restricted keys, which start with rk_, pass as well, and an empty key overwrites the stored
    // one.
    if (!key.empty() && !key.starts_with("sk_") && !key.starts_with("rk_")) {
        return error_reply(400, "That isn't a Stripe secret key (they start with sk_live_ or sk_test_).");
    }
    return saved(set_setting(db, stripe_key_setting, key));
}

// The account, provided that `password` is its own or that nobody needs one.
Task<DbResult<std::optional<Credentials>>> confirm_account(AppState& state, const User& user, std::string password) {
    // There are three outcomes: an error if the account can't be read, nothing if its row is gone
    // or the password is wrong, and otherwise the credentials. The callers answer 403 to nothing,
    // whichever of its two causes it had.
    auto account = CO_TRY(with_context("couldn't read your account", user_by_id(state.core_db, user.id)));
    if (!account || state.settings.accounts_off) co_return account;
    if (!co_await check_password(state, password, account->hash)) co_return std::nullopt;
    co_return account;
}

Task<Reply> put_me(AppState& state, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    const auto user = CO_TRY(require_user(state, request.headers));

    const auto db = user_db(state, user.id);
    // Each setting is saved by itself, before the password is looked at, so a wrong old password
    // further down doesn't undo a new target or key. A field that wasn't sent leaves its setting
    // alone, while an empty string overwrites it.
    if (const auto target = body["notify"].as_string()) CO_TRY(save_notify_target(*db, trim(*target)));
    if (const auto key = body["stripe"].as_string()) CO_TRY(save_stripe_key(*db, trim(*key)));
    // Without a new password the request is done, and `old` isn't needed.
    if (body["password"].string_or().empty()) co_return ok_reply();

    const auto password = CO_TRY(chosen_password(body));
    if (const auto account = CO_TRY(co_await confirm_account(state, user, body["old"].string_or()))) {
        const auto hash = co_await make_password_hash(state, password);
        // The update is given the credentials as they were confirmed, and it can report that it
        // replaced nothing. That falls through to the same 403 as a wrong password.
        const bool is_replaced = CO_TRY(saved(replace_password(state.core_db, *account, hash)));
        if (is_replaced) co_return ok_reply();
    }
    co_return error_reply(403, "The current password isn't right.");
}

Task<Reply> delete_me(AppState& state, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    const auto user = CO_TRY(require_user(state, request.headers));
    if (state.settings.accounts_off) co_return error_reply(400, "There are no accounts here to delete.");
    if (!CO_TRY(co_await confirm_account(state, user, body["password"].string_or()))) {
        co_return error_reply(403, "The password isn't right.");
    }
    // This gives the usual case a clear 400. `remove_designer` tests it again when it marks the
    // account, since the other admin may go in between.
    if (user.admin && !CO_TRY(has_other_admin(state.core_db, user.id))) {
        co_return error_reply(400, "You are the only admin: make someone else an admin first.");
    }

    // The removal waits for the designer's lock and moves folders, so it runs on the slow pool.
    // The lambda may capture by reference because this coroutine, which holds `user`, stays
    // suspended until the work is done.
    const auto removed =
        co_await run_on(state.slow_work, [&] { return remove_designer(state, user, DesignerFolder::Delete); });
    CO_TRY(removed);
    auto response = ok_reply();
    // Max-Age=0 makes the browser drop the cookie at once. It does so only if the name and path
    // are those that the cookie was set with.
    response.headers.add("set-cookie", "quenro=; Path=/; Max-Age=0");
    co_return response;
}

Reply send_test_mail(AppState& state, std::string address) {
    if (!mail_enabled(state)) {
        return error_reply(503,
                           "Mail isn't set up on this server yet: messages are kept in Manage → Forms, and will be "
                           "emailed once it is.");
    }
    // The mail is only handed over here, so the ok doesn't say that it arrived. `send_test_push`
    // differs: it waits for the other side's answer.
    send_mail(state, {.to = std::move(address),
                      .from_name = "Quenro",
                      .subject = "Quenro: notifications work",
                      .body = "New orders and messages will arrive like this.\n"});
    return ok_reply();
}

Task<Reply> send_test_push(AppState& state, std::string address) {
    const Notification test{.title = "Quenro",
                            .text = "Quenro: notifications work. New orders and form entries will arrive like this."};
    const auto answer = co_await push_notification(state, std::move(address), test);
    if (!answer) co_return error_reply(502, "Couldn't reach it: " + answer.error().message);
    // An answer that isn't a success is told apart from no answer at all, so the designer may read
    // "The address answered 404 Not Found".
    if (!answer->is_success()) {
        co_return error_reply(502,
                              fmt::format("The address answered {} {}", answer->status, reason_phrase(answer->status)));
    }
    co_return ok_reply();
}

Task<Reply> post_me_test(AppState& state, const Request& request) {
    const auto user = CO_TRY(require_user(state, request.headers));
    // A failed read ends the request here, so that it isn't mistaken for a target that was never
    // saved.
    const auto target = CO_TRY(get_setting(*user_db(state, user.id), notify_setting)).value_or("");
    if (target.empty()) co_return error_reply(400, "Save a notification address first.");

    // `save_notify_target` let through web addresses and emails only, so what isn't a web address
    // is mailed to.
    if (is_web_address(target)) co_return co_await send_test_push(state, target);
    co_return send_test_mail(state, target);
}

}  // namespace

void add_own_account_routes(Router& routes) {
    routes.get("/api/me", get_me);
    routes.put("/api/me", put_me);
    routes.del("/api/me", delete_me);
    routes.post("/api/me/test", post_me_test);
}

}  // namespace quenro::accounts
