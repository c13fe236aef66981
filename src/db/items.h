#pragma once

// A designer's `items` and `items_search`: the rows of the sites' data tables, as orders and search read them.

#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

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
// the designer for long: meanwhile a search may miss an item, or find it by its old words. The site is marked stale
// with its items, so that an index that falls short, by a failure or a crash, is made whole from them soon after the
// next start, or at the next search of the site. The caller holds the owner's lock, so that no other call for the site
// runs meanwhile.
DbResult<> replace_items(DesignerDb& db, std::string_view site, std::span<const IndexedItem> items);

// Marks the site's items as lagging its document until `replace_items` has replaced them, within the transaction that
// stores the document, so that a start after a crash between the two knows to copy them again.
DbResult<> mark_items_lagging(DesignerDb& db, std::string_view site);
// The sites marked so, for the start.
DbResult<std::vector<std::string>> sites_with_lagging_items(DesignerDb& db);

// Writes the search index of the site again from its items if it is marked stale, unless a save or another search is
// writing the index at that moment, in transactions of bounded size. A failure is logged, and a stop requested ends
// it between two transactions; either way the mark stays for the next try. A delete of the site meanwhile leaves
// none of the index behind. Tells whether this call made it whole.
bool make_index_whole(DesignerDb& db, std::string_view site, const std::stop_token& stop = {});
// The same for every site of the designer, after a start, giving the number of sites made whole.
size_t make_indexes_whole(DesignerDb& db, const std::stop_token& stop = {});

// The rowids of a site's rows in the search index, from `first` to `last`; nothing for a site that has never had one.
struct SearchRows {
    int64_t first = 0;
    int64_t last = 0;
};
DbResult<std::optional<SearchRows>> search_rows_of(DesignerDb& db, std::string_view site);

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
