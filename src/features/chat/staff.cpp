// The editor's side of the chat: its switch and its staff.

#include "db/staff.h"

#include "app/access.h"
#include "app/passwords.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "base/clock.h"
#include "db/chat_messages.h"
#include "db/settings.h"
#include "features/chat/access.h"
#include "features/chat/chat.h"

namespace quenro::chat {
namespace {

constexpr size_t longest_staff_name = 30;

Reply get_project_chat(AppState& state, const Request& request) {
    const auto& site = request.path_text("id");
    TRY(require_site_editor(state, request.headers, site));
    const auto db = site_db(state, site);

    // The owner is listed even when the chat has never been on.
    const bool has_owner = TRY(owner_staff_row(*db, site)).has_value();
    const bool is_on = TRY(is_switched_on(*db, site));
    // "on" is the switch alone, while "live" also needs the owner's staff row: with the switch on
    // and no such row, the answer has "on" true and "live" false.
    return json_reply(json::Object{
        {"on", is_on},
        {"live", is_on && has_owner},
        {"staff", TRY(staff_list(*db, site))},
        {"customers", TRY(count_chat_writers(*db, site))},
        {"now", now_secs()},
    });
}

Reply put_project_chat(AppState& state, const Request& request) {
    const auto& site = request.path_text("id");
    const bool is_on = TRY(json_body(request))["on"].bool_or();
    // The body is read before this check, but nothing is stored until the caller is known to be an
    // editor of the site.
    TRY(require_site_editor(state, request.headers, site));
    const auto db = site_db(state, site);

    TRY(set_setting(*db, chat_switch_key(site), is_on ? "on" : "off"));
    // Asked after the switch is stored, so that the answer tells the new state; the other way
    // round it would tell the old one.
    const bool is_live = TRY(chat_live(*db, site));
    return json_reply(json::Object{{"on", is_on}, {"live", is_live}});
}

Task<Reply> post_project_staff(AppState& state, const Request& request) {
    const auto& site = request.path_text("id");
    const auto body = CO_TRY(json_body(request));
    CO_TRY(require_site_editor(state, request.headers, site));

    const auto name = clean_name(body["name"].string_or(), longest_staff_name);
    // Checked after cleaning, because that is the name that gets stored.
    if (name.empty()) co_return error_reply(400, "A name, please.");
    const auto password = CO_TRY(new_site_password(body));
    // Hashing comes after the name and the password are accepted, so that a refused request costs
    // no hash.
    const auto hash = co_await make_password_hash(state, password);

    const auto added = insert_staff(*site_db(state, site), site, name, hash);
    // The database's unique constraint decides, not a lookup beforehand: of two requests that add
    // the same name at once, one gets this 409. Other errors pass on through the CO_TRY below.
    if (!added && added.error().is_unique_violation) {
        co_return error_reply(409, "There is already someone of that name.");
    }
    const auto id = CO_TRY(added);
    co_return json_reply(json::Object{{"id", id}});
}

Reply delete_project_staff(AppState& state, const Request& request) {
    const auto& site = request.path_text("id");
    const auto staff_id = TRY(request.path_integer("sid"));
    TRY(require_site_editor(state, request.headers, site));
    const auto db = site_db(state, site);

    // An empty result equals no id, so where the owner has no row, this refuses nothing.
    if (TRY(owner_staff_row(*db, site)) == staff_id) {
        return error_reply(400, "The site's owner is always there (turn the chat off instead).");
    }
    // The site goes along with the id, since the caller was checked as an editor of this site
    // only, while the id comes straight from the address.
    TRY(delete_staff(*db, site, staff_id));
    return ok_reply();
}

Task<Reply> post_project_staff_password(AppState& state, const Request& request) {
    const auto& site = request.path_text("id");
    const auto staff_id = CO_TRY(request.path_integer("sid"));
    const auto body = CO_TRY(json_body(request));
    CO_TRY(require_site_editor(state, request.headers, site));
    const auto db = site_db(state, site);

    // Refused before the new password is looked at or hashed. The owner has no separate chat
    // password to set here.
    if (CO_TRY(owner_staff_row(*db, site)) == staff_id) {
        co_return error_reply(400, "The owner chats with their Quenro password (change it in My settings).");
    }
    const auto password = CO_TRY(new_site_password(body));
    const auto hash = co_await make_password_hash(state, password);
    // As with deleting, the site is passed with the id, because only the site was checked.
    CO_TRY(set_staff_password(*db, site, staff_id, hash));
    co_return ok_reply();
}

}  // namespace

// The handlers read "id" and "sid" by these names, so the patterns and the handlers must change
// together. On the path with a "sid", DELETE removes the person and POST sets a new password.
void add_staff_routes(Router& routes) {
    routes.get("/api/projects/{id}/chat", get_project_chat);
    routes.put("/api/projects/{id}/chat", put_project_chat);
    routes.post("/api/projects/{id}/staff", post_project_staff);
    routes.del("/api/projects/{id}/staff/{sid}", delete_project_staff);
    routes.post("/api/projects/{id}/staff/{sid}", post_project_staff_password);
}

}  // namespace quenro::chat
