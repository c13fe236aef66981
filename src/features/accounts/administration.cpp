/*
 * Lets an admin list, create and remove accounts and set their passwords. Every handler calls
 * require_admin before it reads or changes an account, and a failed TRY or CO_TRY ends the request
 * with that error. The two handlers that take a password check it first and then wait for its
 * hash, so the database is written only after the wait.
 */
#include "app/access.h"
#include "app/passwords.h"
#include "app/request_body.h"
#include "db/users.h"
#include "features/accounts/accounts.h"
#include "features/accounts/new_account.h"
#include "features/accounts/removal.h"

namespace quenro::accounts {
namespace {

Reply get_users(AppState& state, const Request& request) {
    TRY(require_admin(state, request.headers));
    return json_reply(json::Object{{"users", TRY(account_rows(state.core_db))}});
}

Task<Reply> post_users(AppState& state, const Request& request) {
    const auto body = CO_TRY(json_body(request));
    CO_TRY(require_admin(state, request.headers));
    const auto name = CO_TRY(chosen_name(body));
    const auto password = CO_TRY(chosen_password(body));
    // Without a true "admin" member the account gets the lesser role.
    const auto role = body["admin"].bool_or() ? Role::Admin : Role::Designer;

    const auto hash = co_await make_password_hash(state, password);
    const auto id =
        CO_TRY(created(create_user(state.core_db, name, hash, role), "There is already someone of that name."));
    co_return json_reply(json::Object{{"id", id}});
}

Reply delete_user(AppState& state, const Request& request) {
    const auto id = TRY(request.path_integer("id"));
    const auto admin = TRY(require_admin(state, request.headers));
    // Whoever makes the request keeps their account, so a removal can't take away the admin who
    // asks for it.
    if (id == admin.id) return error_reply(400, "You can't remove yourself.");
    const auto account = TRY(user_by_id(state.core_db, id));
    if (!account) return error_reply(404, "No such account.");

    TRY(remove_designer(state, account->user, DesignerFolder::Keep));
    return ok_reply();
}

Task<Reply> post_user_password(AppState& state, const Request& request) {
    const auto id = CO_TRY(request.path_integer("id"));
    const auto body = CO_TRY(json_body(request));
    CO_TRY(require_admin(state, request.headers));
    const auto password = CO_TRY(chosen_password(body));
    // Checked before the hashing, so an unknown id is answered without that work. The admin's own
    // id is accepted here, unlike in delete_user.
    if (!CO_TRY(user_by_id(state.core_db, id))) co_return error_reply(404, "No such account.");

    const auto hash = co_await make_password_hash(state, password);
    CO_TRY(saved(set_password_end_sessions(state.core_db, id, hash)));
    co_return ok_reply();
}

}  // namespace

void add_administration_routes(Router& routes) {
    routes.get("/api/users", get_users);
    routes.post("/api/users", post_users);
    // The name in braces must match the one that the handler passes to path_integer.
    routes.slow().del("/api/users/{id}", delete_user);
    routes.post("/api/users/{id}/password", post_user_password);
}

}  // namespace quenro::accounts
