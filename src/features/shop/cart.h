#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "db/db.h"
#include "features/shop/order.h"
#include "json/value.h"

namespace quenro::shop {

struct PricedCart {
    std::vector<OrderLine> lines;
    int64_t subtotal = 0;
    std::string currency;
};

// Prices what a browser sent as its cart. Names, prices and surcharges all come from the site's own items.
// A failure is a sentence for the buyer, also when the items can't be read.
OrderResult<PricedCart> price_cart(DesignerDb& db, std::string_view site, const json::Value& entries);

}  // namespace quenro::shop
