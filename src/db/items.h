#pragma once

// A designer's `items` and `items_fts`: the rows of the sites' data tables, as orders and search read them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "db/db.h"

namespace quenro {

// "$1,250.50" gives 125050. Commas, spaces and the signs of dollar, pound, yen and euro are dropped.
std::optional<int64_t> price_to_cents(std::string_view text);

struct IndexedItem {
    std::string_view collection;
    std::string_view id;
    std::string_view name;
    std::optional<int64_t> cents;
    std::string_view currency;
    std::string data;             // the whole item as JSON
    std::string searchable_text;  // what the search index takes of the item
};

// Orders see the site's old items or its new ones, never a mix; of two items with the same collection and id, the first
// counts. The search index follows in transactions of bounded size, so that a large table holds up no other write of
// the designer for long: meanwhile a search may miss an item, or find it by its old words. When that part fails, the
// items stand and the index lacks some of them until the next call. The caller holds the owner's lock, so that no
// other call for the site runs meanwhile.
DbResult<> replace_items(DesignerDb& db, std::string_view site, std::span<const IndexedItem> items);

// What an order needs to know of an item.
struct ShopItem {
    std::string name;
    std::optional<int64_t> cents;
    std::string currency;
    std::string data;
};

// Nothing when the site has no such item.
DbResult<std::optional<ShopItem>> shop_item(DesignerDb& db, std::string_view site, std::string_view collection,
                                            std::string_view id);

}  // namespace quenro
