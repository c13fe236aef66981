/*
 * Keeps the number of pieces left, with a single SQL statement per function on the row for a site,
 * collection and item. Here only `set_stock` makes or removes rows; `take_stock` and `add_stock`
 * are updates that match nothing when the row is absent, which is how an unlimited item stays
 * unlimited.
 */
#include "db/stock.h"

#include <limits>

#include "db/records.h"

namespace quenro {

DbResult<std::vector<StockCount>> stock_counts(DesignerDb& db, std::string_view site) {
    return records_of<StockCount>(TRY(db.select("SELECT coll, item, n FROM stock WHERE site = ?1", {site})));
}

DbResult<std::optional<int64_t>> stock_left(DesignerDb& db, const StockKey& key) {
    const auto row = TRY(db.select_row("SELECT n FROM stock WHERE site = ?1 AND coll = ?2 AND item = ?3",
                                       {key.site, key.collection, key.item}));
    return row["n"].as_i64();
}

DbResult<> set_stock(DesignerDb& db, const StockKey& key, std::optional<int64_t> count) {
    if (!count) {
        return db.execute("DELETE FROM stock WHERE site = ?1 AND coll = ?2 AND item = ?3",
                          {key.site, key.collection, key.item});
    }
    return db.execute("INSERT OR REPLACE INTO stock(site, coll, item, n) VALUES (?1, ?2, ?3, MAX(?4, 0))",
                      {key.site, key.collection, key.item, *count});
}

DbResult<> take_stock(DesignerDb& db, const StockKey& key, int64_t pieces) {
    // The subtraction has no floor of its own and relies on the caller to keep `pieces` within
    // what is left.
    return db.execute("UPDATE stock SET n = n - ?4 WHERE site = ?1 AND coll = ?2 AND item = ?3",
                      {key.site, key.collection, key.item, pieces});
}

// The count is capped before the addition. If the largest number were 100, adding 5 to 98 would
// give MIN(98, 95) + 5 = 100.
DbResult<> add_stock(DesignerDb& db, const StockKey& key, int64_t pieces) {
    // SQLite would turn a sum that overflows into a floating-point number.
    return db.execute("UPDATE stock SET n = MIN(n, ?5 - ?4) + ?4 WHERE site = ?1 AND coll = ?2 AND item = ?3",
                      {key.site, key.collection, key.item, pieces, std::numeric_limits<int64_t>::max()});
}

}  // namespace quenro
