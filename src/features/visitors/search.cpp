/*
 * Searches the items of a site for a visitor and counts what was searched for. A blank search or a
 * site that isn't found gets an empty list, with no query and no count. A search that runs is
 * counted even when it finds nothing.
 */
#include <string>

#include "app/sites.h"
#include "base/text.h"
#include "db/item_search.h"
#include "db/statistics.h"
#include "features/visitors/visitors.h"
#include "json/reader.h"

namespace quenro::visitors {
namespace {

constexpr size_t most_search_chars = 80;

// Text that can't be parsed becomes null; a stored value that isn't text becomes an empty object.
json::Value item_data(const json::Value& stored) {
    const auto text = stored.as_string();
    return text ? json::parse(*text).value_or(nullptr) : json::Object{};
}

Reply get_search(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    const auto typed = request.query_value("q").value_or("");
    const auto text = first_chars(trim(typed), most_search_chars);
    const auto collection = request.query_value("c").value_or("");

    const auto db = TRY(owned_site_db(state, site));
    if (!db || text.empty()) return json_reply(json::Object{{"items", json::Array{}}});

    auto items = TRY(search_items(*db, {.site = site, .collection = collection, .text = text}));
    for (auto& item : items) item.set("data", item_data(item["data"]));

    // In lower case, so that "Lamp" and "lamp" count as one label.
    count_hit(*db, {.site = site, .kind = "search", .label = to_lower(text)});
    return json_reply(json::Object{{"items", std::move(items)}});
}

}  // namespace

void add_search_routes(Router& routes) {
    routes.for_visitors().get("/api/search/{site}", get_search);
}

}  // namespace quenro::visitors
