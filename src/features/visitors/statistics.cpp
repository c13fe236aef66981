/*
 * Counts what visitors do on a site and sums it up for its editors. `hit_kinds` joins the two
 * halves: `post_hit` accepts only the names in it, and `get_stats` lists the top labels of each
 * kind under its `listed_as`. Orders and form entries come from queries of their own, not from
 * hits.
 */
#include "db/statistics.h"

#include <algorithm>
#include <string>

#include "app/access.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "base/clock.h"
#include "base/number.h"
#include "base/text.h"
#include "features/visitors/visitors.h"

namespace quenro::visitors {
namespace {

constexpr size_t most_label_chars = 80;
constexpr int64_t usual_days = 30;
constexpr int64_t most_days = 366;

struct HitKind {
    std::string_view name;
    std::string_view listed_as;  // the member of the statistics that holds its labels
};

// The search handler counts its hits under "search" by itself, so that name must stay the same in
// both places.
constexpr HitKind hit_kinds[] = {
    {.name = "view", .listed_as = "pages"},    {.name = "from", .listed_as = "from"},
    {.name = "search", .listed_as = "search"}, {.name = "exhibit", .listed_as = "exhibit"},
    {.name = "cart", .listed_as = "cart"},
};

bool is_hit_kind(std::string_view name) {
    return std::ranges::find(hit_kinds, name, &HitKind::name) != std::end(hit_kinds);
}

std::string clean_label(std::string_view sent) {
    // Control characters go before the cut, so they don't use up any of the 80.
    return take_chars(filter_chars(sent, [](char32_t c) { return !is_control(c); }), most_label_chars);
}

// Nobody reads the answer to a beacon, so it is the same whatever became of the hit.
Reply post_hit(AppState& state, const Request& request) {
    TRY(request.require_text_body());
    const auto& site = request.path_text("site");
    const auto body = visitor_body(request);
    const auto kind = body["k"].as_string().value_or("");

    if (const auto db = owned_site_db(state, site).value_or(nullptr); db && is_hit_kind(kind)) {
        count_hit(*db, {.site = site, .kind = kind, .label = clean_label(body["l"].as_string().value_or(""))});
    }
    return json_reply(json::Object{});
}

Reply get_stats(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    TRY(require_site_editor(state, request.headers, site));

    const auto days = parse_integer(request.query_value("days").value_or("")).value_or(usual_days);
    // A missing or unreadable number has become 30 by now; "0" becomes 1 and "1000" becomes 366.
    // The clamp also keeps the multiplication far from overflow.
    const auto since = now_secs() - (std::clamp<int64_t>(days, 1, most_days) * seconds_per_day);
    // Views and labels are asked for by day, orders and entries by the second. With `days=1` at
    // noon on the 10th, `since` is noon on the 9th and `first_day` is the 9th.
    const auto first_day = day_key(since);

    const auto db = site_db(state, site);
    json::Object statistics{
        {"since", first_day},
        {"days", TRY(views_per_day(*db, site, first_day))},
        {"orders", TRY(order_totals(*db, site, since))},
        {"entries", TRY(entry_totals(*db, site, since))},
    };
    for (const auto& kind : hit_kinds) {
        statistics.set(kind.listed_as, TRY(top_labels(*db, site, kind.name, first_day)));
    }
    return json_reply(std::move(statistics));
}

}  // namespace

void add_statistics_routes(Router& routes) {
    routes.for_visitors().post("/api/hit/{site}", post_hit);
    routes.get("/api/stats/{site}", get_stats);
}

}  // namespace quenro::visitors
