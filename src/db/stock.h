#pragma once

// A designer's `stock`: how many pieces of an item are left. An item without a row is never limited.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db.h"
#include "json/form.h"

namespace quenro {

struct StockKey {
    std::string_view site;
    std::string_view collection;
    std::string_view item;
};

struct StockCount {
    std::string collection;
    std::string item;
    int64_t left = 0;
};

DbResult<std::vector<StockCount>> stock_counts(DesignerDb& db, std::string_view site);
DbResult<std::optional<int64_t>> stock_left(DesignerDb& db, const StockKey& key);

// A negative count is stored as 0, and no count lifts the limit.
DbResult<> set_stock(DesignerDb& db, const StockKey& key, std::optional<int64_t> count);

// These two leave an unlimited item unlimited. `pieces` is positive, and no more are taken than are left.
DbResult<> take_stock(DesignerDb& db, const StockKey& key, int64_t pieces);
DbResult<> add_stock(DesignerDb& db, const StockKey& key, int64_t pieces);

}  // namespace quenro

namespace quenro::json {

// clang-format off
template <> inline constexpr auto json_form<StockCount> = record("StockCount",
    key("coll", &StockCount::collection),
    key("item", &StockCount::item),
    key("n", &StockCount::left));
// clang-format on

}  // namespace quenro::json
