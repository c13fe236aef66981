#pragma once

#include <vector>

#include "base/result.h"
#include "model/collection.h"
#include "model/page.h"
#include "site/growth_budget.h"

namespace quenro {

// Older card designs show a price but no former price. When the table has both, this puts the card's price into a
// row with the former price and a saving badge. `card` holds copies of nodes of `page`, each before its children,
// and still does afterwards. The new nodes have ids that the page does not use.
Result<void> add_price_line(std::vector<Node>& card, const Collection& table, const Page& page, GrowthBudget& budget);

}  // namespace quenro
