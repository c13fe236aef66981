#pragma once

// The pieces that orders take out of the stock. Call these in the transaction that stores, cancels or deletes the
// order: then stock and orders add up at every moment, whenever the server may crash.

#include <span>
#include <string_view>

#include "base/result.h"
#include "db/orders.h"
#include "features/shop/order.h"

namespace quenro::shop {

// A failure is a sentence for the buyer, and must fail the transaction, which puts back what earlier lines took.
// A count that can't be read is our fault.
OrderResult<void> hold_order_stock(DesignerDb& db, std::string_view site, std::span<const OrderLine> lines);

// Gives the order's pieces back, unless that has happened already.
DbResult<> release_order_stock(DesignerDb& db, const OrderKey& key);

}  // namespace quenro::shop
