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

namespace {

// The trigram index takes about a quarter of a second to add a megabyte of text, and longer to remove it again. A
// transaction writes about this much of it, so that the designer's other writes never wait long for one.
constexpr size_t index_bytes_per_transaction = size_t{512} << 10U;
// Writing the items' own rows costs far less: about this many bytes of them cost as much as one of the index.
constexpr size_t data_bytes_per_index_byte = 64;

// One write of the search index: the removal of a row of the site's old index, or the addition of an item.
struct IndexStep {
    int64_t old_row = 0;
    const IndexedItem* item = nullptr;
    size_t bytes = 0;
};

// The site's rows of the index as last committed, as steps that remove them.
DbResult<std::vector<IndexStep>> removals_of_index(DesignerDb& db, std::string_view site) {
    const auto rows = TRY(
        db.select("SELECT rowid AS row, length(CAST(text AS BLOB)) AS bytes FROM items_fts WHERE site = ?1", {site}));
    std::vector<IndexStep> steps;
    steps.reserve(rows.size());
    for (const auto& row : rows) {
        steps.push_back({.old_row = row["row"].i64_or(), .bytes = static_cast<size_t>(row["bytes"].i64_or())});
    }
    return steps;
}

// Replaces the site's rows of `items`, and notes a step that indexes each row that was added. Gives the bytes of data
// written.
DbResult<size_t> write_items(DesignerDb& db, std::string_view site, std::span<const IndexedItem> items,
                             std::vector<IndexStep>& steps) {
    TRY(db.execute("DELETE FROM items WHERE site = ?1", {site}));
    size_t data_bytes = 0;
    for (const auto& item : items) {
        const auto added =
            TRY(db.change(R"(
            INSERT INTO items(site, coll, item, name, cents, currency, data) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)
            ON CONFLICT DO NOTHING)",
                          {site, item.collection, item.id, item.name, item.cents, item.currency, item.data}));
        if (added > 0) steps.push_back({.item = &item, .bytes = item.searchable_text.size()});
        data_bytes += item.data.size();
    }
    return data_bytes;
}

// Takes the steps from `done` on until the transaction has written its share, and moves `done` past them. `written` is
// what it wrote before, counted as bytes of index; one that has written nothing takes at least one step. The caller
// holds the transaction.
DbResult<> write_index(DesignerDb& db, std::string_view site, std::span<const IndexStep> steps, size_t& done,
                       size_t written = 0) {
    for (; done < steps.size() && (written == 0 || written + steps[done].bytes <= index_bytes_per_transaction);
         ++done) {
        const IndexStep& step = steps[done];
        if (step.item == nullptr) {
            TRY(db.execute("DELETE FROM items_fts WHERE rowid = ?1", {step.old_row}));
        } else {
            TRY(db.execute("INSERT INTO items_fts(site, coll, item, text) VALUES (?1, ?2, ?3, ?4)",
                           {site, step.item->collection, step.item->id, step.item->searchable_text}));
        }
        written += step.bytes;
    }
    return {};
}

}  // namespace

DbResult<> replace_items(DesignerDb& db, std::string_view site, std::span<const IndexedItem> items) {
    auto steps = TRY(removals_of_index(db, site));
    size_t done = 0;
    TRY(db.transaction([&]() -> DbResult<> {
        const size_t data_bytes = TRY(write_items(db, site, items, steps));
        return write_index(db, site, steps, done, data_bytes / data_bytes_per_index_byte);
    }));
    while (done < steps.size()) TRY(db.transaction([&] { return write_index(db, site, steps, done); }));
    return {};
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
