/*
 * Serves the wall of a site: likes for its exhibits and short notes from visitors. Reading, liking
 * and writing need no sign-in, while deleting a note takes an editor of the site. Problems meant
 * for the viewer go out through `wall_error` and `saved_on_wall`. The limiter in `WallState` is
 * what the handlers keep in memory between requests.
 */
#include "db/wall.h"

#include <cstdint>
#include <utility>

#include <fmt/format.h>

#include "app/access.h"
#include "app/client.h"
#include "app/names.h"
#include "app/notify.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "base/number.h"
#include "base/text.h"
#include "features/visitors/visitors.h"

namespace quenro::visitors {
namespace {

// Exhibits are numbered from 0 to 500, both included.
constexpr uint32_t last_exhibit = 500;
constexpr size_t most_name_chars = 30;
constexpr size_t most_note_chars = 160;

// The 3D viewer looks for the `error` in an answer that succeeded.
constexpr int wall_error_status = 200;

std::unexpected<ErrorReply> wall_error(std::string_view message) {
    return error_reply(wall_error_status, message);
}

Checked<> saved_on_wall(DbResult<> outcome) {
    return or_reply(wall_error_status, std::move(outcome), "couldn't save: ");
}

Reply get_social(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    // Only the form of the id is checked here; the handlers for new likes and notes look the site
    // up with `owned_site_db`.
    if (!valid_id(site)) return wall_error("no such site");

    const auto db = site_db(state, site);
    return json_reply(json::Object{
        {"likes", TRY(likes_by_exhibit(*db, site))},
        {"notes", TRY(newest_notes(*db, site))},
        {"total", TRY(count_notes(*db, site))},
    });
}

Reply post_social_like(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    // Unsigned, so "-1" doesn't parse and gets the 400, while "501" parses and is turned away
    // below as an unknown exhibit.
    const auto exhibit = parse_integer<uint32_t>(request.path_text("i"));
    if (!exhibit) return refuse(400, "Invalid URL: `i` must be a whole number that isn't negative");

    const auto db = TRY(owned_site_db(state, site));
    if (!db) return wall_error("no such site");
    if (*exhibit > last_exhibit) return wall_error("no such exhibit");

    TRY(saved_on_wall(add_like(*db, site, *exhibit, client_key(request.headers))));
    // Counted after the like is saved, so that the viewer can show the number as it now stands.
    return json_reply(json::Object{{"likes", TRY(count_likes(*db, site, *exhibit))}});
}

Reply post_social_note(AppState& state, WallState& wall, const Request& request) {
    TRY(request.require_text_body());
    const auto& site = request.path_text("site");
    const auto db = TRY(owned_site_db(state, site));
    if (!db) return wall_error("no such site");

    const auto body = visitor_body(request);
    // Long names and notes are cut, not refused.
    const auto name = take_chars(body["name"].as_string().value_or(""), most_name_chars);
    const auto text = take_chars(body["text"].as_string().value_or(""), most_note_chars);
    if (text.empty()) return wall_error("Write something first.");
    // Asked after the other checks, so that an empty note doesn't cost the visitor their half
    // minute. The key joins the site and the client, so notes on two sites don't hold each other
    // up.
    if (!wall.note_times.allows(fmt::format("{} {}", site, client_key(request.headers)))) {
        return wall_error("One note every half a minute, please.");
    }

    TRY(saved_on_wall(add_note(*db, site, name, text)));
    // Sent only once the note is saved. An empty name is stored empty and becomes "A visitor" just
    // in this message.
    notify_owner(
        state, site,
        {.title = "New note on the wall", .text = fmt::format("{}: {}", name.empty() ? "A visitor" : name, text)});
    return ok_reply();
}

Reply delete_social_note(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    const auto id = TRY(request.path_integer("k"));
    TRY(require_site_editor(state, request.headers, site));

    TRY(saved(delete_note(*site_db(state, site), site, id)));
    return ok_reply();
}

}  // namespace

void add_wall_routes(Router& routes, WallState& wall) {
    routes.for_visitors().get("/api/social/{site}", get_social);
    routes.for_visitors().post("/api/social/{site}/like/{i}", post_social_like);
    // The limiter has to remember earlier notes, so the handler gets the caller's `wall` and not a
    // state of its own.
    routes.for_visitors().post("/api/social/{site}/note", {post_social_note, wall});
    routes.del("/api/social/{site}/note/{k}", delete_social_note);
}

}  // namespace quenro::visitors
