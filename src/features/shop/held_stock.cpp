/*
 * Takes the pieces of an order out of the stock, and gives them back when the order is released.
 * Only lines with goods count; charges such as a delivery fee are passed over. Holding relies on
 * the caller's transaction, while releasing opens its own.
 */
#include "features/shop/held_stock.h"

#include <fmt/core.h>

#include "db/stock.h"

namespace quenro::shop {
namespace {

StockKey stock_key(std::string_view site, const Goods& goods) {
    return {.site = site, .collection = goods.collection, .item = goods.item};
}

std::unexpected<Error> not_held(const DbError& error) {
    return fail(fmt::format("The order couldn't be kept ({}); please try again.", error.message));
}

OrderResult<void> hold_line(DesignerDb& db, const StockKey& key, const OrderLine& line) {
    // Read anew for each line, so the same goods on two lines are added up: with 3 left and two
    // lines of 2, the first takes 2 and the second finds only 1.
    const auto count = stock_left(db, key);
    if (!count) return order_read_failed(key.site, count.error());
    const auto left = *count;
    // No count means that this item's stock isn't limited, so nothing is taken.
    if (!left) return {};

    if (*left < 1) return fail(fmt::format("\"{}\" is sold out; please remove it.", line.name));
    if (*left < line.quantity) {
        return fail(fmt::format("Only {} of \"{}\" left; please order fewer.", *left, line.name));
    }

    if (const auto taken = take_stock(db, key, line.quantity); !taken) return not_held(taken.error());
    return {};
}

DbResult<> restock_order_lines(DesignerDb& db, std::string_view site, std::span<const OrderLine> lines) {
    for (const auto& line : lines) {
        if (line.goods) TRY(add_stock(db, stock_key(site, *line.goods), line.quantity));
    }
    return {};
}

}  // namespace

OrderResult<void> hold_order_stock(DesignerDb& db, std::string_view site, std::span<const OrderLine> lines) {
    for (const auto& line : lines) {
        if (line.goods) TRY(hold_line(db, stock_key(site, *line.goods), line));
    }
    return {};
}

DbResult<> release_order_stock(DesignerDb& db, const OrderKey& key) {
    return db.transaction([&]() -> DbResult<> {
        // Clearing the hold tells whether there was one, so a second call stops here and adds
        // nothing twice. If restocking fails, the transaction brings the hold back.
        if (!TRY(clear_order_hold(db, key))) return {};
        const auto stored = TRY(order_row(db, key));
        if (!stored) return {};
        return restock_order_lines(db, key.site, order_from_row(*stored).lines);
    });
}

}  // namespace quenro::shop
