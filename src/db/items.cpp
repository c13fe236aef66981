#include "db/items.h"

#include <cmath>

#include "base/number.h"
#include "base/text.h"

namespace quenro {

std::optional<int64_t> price_to_cents(std::string_view text) {
    constexpr std::u32string_view dropped = U"$, £¥€";
    const auto price = parse_double(filter_chars(trim(text), [&](char32_t c) { return !dropped.contains(c); }));
    if (!price || !std::isfinite(*price)) return std::nullopt;
    return saturating_cast<int64_t>(std::round(*price * 100));
}

DbResult<> replace_items(DesignerDb& db, std::string_view site, std::span<const IndexedItem> items) {
    return db.transaction([&]() -> DbResult<> {
        TRY(db.execute("DELETE FROM items WHERE site = ?1", {site}));
        TRY(db.execute("DELETE FROM items_fts WHERE site = ?1", {site}));

        for (const auto& item : items) {
            const auto added =
                TRY(db.change(R"(
                INSERT INTO items(site, coll, item, name, cents, currency, data) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)
                ON CONFLICT DO NOTHING)",
                              {site, item.collection, item.id, item.name, item.cents, item.currency, item.data}));
            if (added == 0) continue;

            TRY(db.execute("INSERT INTO items_fts(site, coll, item, text) VALUES (?1, ?2, ?3, ?4)",
                           {site, item.collection, item.id, item.searchable_text}));
        }
        return {};
    });
}

DbResult<std::optional<ShopItem>> shop_item(DesignerDb& db, std::string_view site, std::string_view collection,
                                            std::string_view id) {
    const auto row =
        TRY(db.select_row("SELECT name, cents, currency, data FROM items WHERE site = ?1 AND coll = ?2 AND item = ?3",
                          {site, collection, id}));
    if (row.is_null()) return std::nullopt;
    return ShopItem{
        .name = row["name"].string_or(),
        .cents = row["cents"].as_i64(),
        .currency = row["currency"].string_or("CAD"),
        .data = row["data"].string_or(),
    };
}

}  // namespace quenro
