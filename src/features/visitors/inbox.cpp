/*
 * Lists and deletes the form entries of a site, and handles what a user hasn't seen yet. Handlers
 * about one site check the right to edit it before they open its database. `get_inbox` needs only
 * a signed-in user and reads the counts from that user's own database.
 */
#include <string_view>
#include <utility>

#include "app/access.h"
#include "app/long_reply.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "db/entries.h"
#include "features/visitors/visitors.h"
#include "json/reader.h"
#include "json/writer.h"

namespace quenro::visitors {
namespace {

// Anyone can fill a site's list with entries of a megabyte each, so only one is in memory at a time.
Result<Response> entry_list(AppState& state, std::string_view site) {
    const auto db = site_db(state, site);
    // An error at any later step drops what was built so far, and `get_forms` answers 500 in place
    // of a half-written list.
    LongReply reply(state.settings);
    TRY(reply.append(R"({"entries":[)"));

    std::string_view separator;
    for (const auto id : TRY(newest_entry_ids(*db, site))) {
        auto entry = TRY(entry_by_id(*db, site, id));
        const bool was_just_deleted = entry.is_null();
        // An entry can go between the listing of the ids and its own reading. It is skipped before
        // the separator is touched, so it leaves no stray comma.
        if (was_just_deleted) continue;

        // The fields are stored as JSON text and parsed here, so that they go out as JSON and not
        // as a quoted string. Text that can't be parsed becomes an empty array.
        entry.set("fields", json::parse(entry["fields"].as_string().value_or("")).value_or(json::Array{}));
        // The first round appends nothing and leaves "," for the later ones: entries A and B give
        // [A,B].
        TRY(reply.append(std::exchange(separator, ",")));
        TRY(reply.append(json::write(entry)));
    }

    TRY(reply.append("]}"));
    return std::move(reply).finish("application/json");
}

Reply get_forms(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    TRY(require_site_editor(state, request.headers, site));
    return or_reply(500, entry_list(state, site), "couldn't list the entries: ");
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
    return json_reply(json::Object{{"projects", TRY(unseen_counts(*user_db(state, user.id), user.id))}});
}

Reply post_inbox_seen(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    const auto body = TRY(json_body(request));
    TRY(require_site_editor(state, request.headers, site));

    // Anything but "orders", a missing `what` included, means the form entries.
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
