#pragma once

// Between a data table's stock column, where the designer types a count, and the live counts that orders lower.

#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "model/collection.h"
#include "site/site.h"

namespace quenro::shop {

// Writes the live counts into the items' stock column. An item that isn't counted keeps its text.
DbResult<> stock_map(AppState& state, std::string_view site, std::vector<Collection>& collections);

// Sets the live count of each item whose stock text differs from that in `old_site`, or of every item when that is
// null. A text that is no whole number lifts the limit. A failure is logged and changes no count.
void sync_stock(AppState& state, std::string_view site, const Site* old_site, const Site& new_site);

// Starts counting the items that have a count in the document but none live, as a failed `sync_stock` leaves them.
// A failure is logged.
void fill_missing_stock(AppState& state, std::string_view site, const Site& document);

}  // namespace quenro::shop
