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

}  // namespace quenro
