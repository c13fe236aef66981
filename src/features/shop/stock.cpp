/*
 * Carries stock counts between a site's document and the database, in both directions. Typed texts
 * set the live counts, either where they were edited or where a count is missing, and live counts
 * are written back into the items or answered as JSON. Items are matched by collection id and item
 * id, and a collection without a stock column is passed over. Each storing run is one transaction
 * over the whole document.
 */
#include "features/shop/stock.h"

#include <string>
#include <unordered_map>

#include "app/sites.h"
#include "base/log.h"
#include "base/number.h"
#include "base/text.h"
#include "db/stock.h"
#include "features/shop/shop.h"

namespace quenro::shop {
namespace {

// The keys are views, so whatever owns the ids must outlive the map and stay unchanged meanwhile.
template <class Value>
using ById = std::unordered_map<std::string_view, Value>;

const Field* stock_column(const Collection& collection) {
    return field_of_kind(collection.fields, "stock");
}

// The trimmed texts under `key`, of the items that have one.
ById<std::string_view> texts_by_item(const Collection* collection, std::string_view key) {
    // A null collection gives an empty map, so a new collection and a missing old site need no
    // case of their own. Of items that share an id, the first one's text is kept.
    ById<std::string_view> texts;
    if (collection == nullptr) return texts;
    for (const auto& item : collection->items) {
        if (item.contains(key)) texts.emplace(text_at(item, "id"), trim(text_at(item, key)));
    }
    return texts;
}

DbResult<> sync_collection(DesignerDb& db, std::string_view site, const Site* old_site, const Collection& collection) {
    const auto* column = stock_column(collection);
    if (column == nullptr) return {};
    const auto* old_collection = old_site != nullptr ? collection_by_id(*old_site, collection.id) : nullptr;
    // Read under the present column's key. When the column is new, the old items have no text
    // there, so each item with an id is set.
    const auto old_texts = texts_by_item(old_collection, column->key);

    for (const auto& item : collection.items) {
        // Without an id there is nothing to store a count under.
        if (!item.contains("id")) continue;
        // Say 10 was typed and 3 were sold, so 7 are left. Saving the document again with "10"
        // leaves the 7 alone, while "12" sets the count to 12. An item that isn't in the old texts
        // is always set.
        const auto id = text_at(item, "id");
        const auto text = trim(text_at(item, column->key));

        // A text that wasn't edited must not undo what has been sold since it was typed.
        if (const auto old = old_texts.find(id); old != old_texts.end() && old->second == text) continue;
        TRY(set_stock(db, {.site = site, .collection = collection.id, .item = id}, parse_integer(text)));
    }
    return {};
}

DbResult<> fill_collection(DesignerDb& db, std::string_view site, const Collection& collection) {
    const auto* column = stock_column(collection);
    if (column == nullptr) return {};

    for (const auto& [id, text] : texts_by_item(&collection, column->key)) {
        const StockKey key{.site = site, .collection = collection.id, .item = id};
        // A text that is no whole number is skipped here, while `sync_collection` uses it to lift
        // the limit. An item that already has a live count keeps it, as orders may have lowered
        // it.
        const auto count = parse_integer(text);
        if (count && !TRY(stock_left(db, key))) TRY(set_stock(db, key, count));
    }
    return {};
}

void store_each_collection(AppState& state, std::string_view site, const Site& document, auto store) {
    const auto db = site_db(state, site);
    // The first collection that fails ends the run and undoes those before it. The caller gets no
    // result, so the log is the only trace.
    const auto stored = db->transaction([&]() -> DbResult<> {
        for (const auto& collection : document.collections) TRY(store(*db, collection));
        return {};
    });
    if (!stored) log_failure("couldn't store the stock of {}: {}", site, stored.error().message);
}

Reply get_shop_stock(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");

    std::vector<json::Member> members;
    for (const auto& count : TRY(stock_counts(*site_db(state, site), site))) {
        // One flat object, with keys such as "c1/i7" and the number left as the value. Items that
        // aren't counted don't appear in it.
        members.emplace_back(count.collection + "/" + count.item, count.left);
    }
    return json_reply(json::Object(std::move(members)));
}

}  // namespace

DbResult<> stock_map(AppState& state, std::string_view site, std::vector<Collection>& collections) {
    // Owns the texts that the map's keys point into, so it has to stay alive until the loop below
    // is done.
    const auto counts = TRY(stock_counts(*site_db(state, site), site));
    ById<ById<int64_t>> left_by_collection;
    for (const auto& count : counts) left_by_collection[count.collection].emplace(count.item, count.left);

    for (auto& collection : collections) {
        const auto* column = stock_column(collection);
        if (column == nullptr) continue;
        // For a collection without counts, `[]` adds an empty map, and its items then keep their
        // texts.
        const auto& left_by_item = left_by_collection[collection.id];

        for (auto& item : collection.items) {
            const auto left = left_by_item.find(text_at(item, "id"));
            if (left != left_by_item.end()) item[column->key] = std::to_string(left->second);
        }
    }
    return {};
}

void sync_stock(AppState& state, std::string_view site, const Site* old_site, const Site& new_site) {
    store_each_collection(state, site, new_site, [&](DesignerDb& db, const Collection& collection) {
        return sync_collection(db, site, old_site, collection);
    });
}

void fill_missing_stock(AppState& state, std::string_view site, const Site& document) {
    store_each_collection(state, site, document, [&](DesignerDb& db, const Collection& collection) {
        return fill_collection(db, site, collection);
    });
}

void add_stock_routes(Router& routes) {
    routes.for_visitors().get("/api/shop/{site}/stock", get_shop_stock);
}

}  // namespace quenro::shop
