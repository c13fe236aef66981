#include <utility>

#include "app/access.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "db/entries.h"
#include "features/visitors/visitors.h"
#include "json/reader.h"

namespace quenro::visitors {
namespace {

Reply get_forms(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    TRY(require_site_editor(state, request.headers, site));

    auto entries = list_entries(*site_db(state, site), site);
    for (auto& entry : entries) {
        entry.set("fields", json::parse(entry["fields"].as_string().value_or("")).value_or(json::Array{}));
    }

    json::Value body;
    body.set("entries", std::move(entries));
    return json_reply(body);
}

Reply delete_form_entry(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    const auto id = TRY(request.path_integer("id"));
    TRY(require_site_editor(state, request.headers, site));

    TRY(saved(delete_entry(*site_db(state, site), site, id)));
    return ok_reply();
}

Reply get_inbox(AppState& state, const Request& request) {
    const auto user = TRY(require_user(state, request.headers));
    return json_reply(json::Object{{"projects", unseen_counts(*user_db(state, user.id), user.id)}});
}

Reply post_inbox_seen(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    const auto body = TRY(json_body(request));
    TRY(require_site_editor(state, request.headers, site));

    const auto inbox = body["what"].as_string() == "orders" ? Inbox::Orders : Inbox::Entries;
    TRY(saved(mark_seen(*site_db(state, site), inbox, site)));
    return ok_reply();
}

}  // namespace

void add_inbox_routes(Router& routes) {
    routes.slow().get("/api/forms/{site}", get_forms);
    routes.del("/api/forms/{site}/{id}", delete_form_entry);
    routes.get("/api/inbox", get_inbox);
    routes.post("/api/inbox/{site}/seen", post_inbox_seen);
}

}  // namespace quenro::visitors
