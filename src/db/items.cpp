#include "db/items.h"

#include <cmath>
#include <mutex>

#include "base/log.h"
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

// A site's run of rowids in the search index.
constexpr int64_t rows_per_site_bits = 40;

// The trigram index takes about a quarter of a second to add a megabyte of text, and longer to remove it again. A
// transaction writes about this much of it, so that the designer's other writes never wait long for one.
constexpr size_t index_bytes_per_transaction = size_t{256} << 10U;
// Writing the items' own rows costs far less: about this many bytes of them cost as much as one of the index.
constexpr size_t data_bytes_per_index_byte = 64;

// One write of the search index: the removal of a row of the site's old index, or the addition of an item.
struct IndexStep {
    int64_t old_row = 0;  // 0 for an addition
    std::string_view collection;
    std::string_view item;
    std::string_view words;
    size_t bytes = 0;
};

// The site's rows of the index as last committed, as steps that remove them.
DbResult<std::vector<IndexStep>> removals_of_index(DesignerDb& db, std::string_view site) {
    const auto range = TRY(search_rows_of(db, site));
    if (!range) return std::vector<IndexStep>{};
    const auto rows = TRY(db.select(
        "SELECT rowid AS row, length(CAST(text AS BLOB)) AS bytes FROM items_search WHERE rowid BETWEEN ?1 AND ?2",
        {range->first, range->last}));
    std::vector<IndexStep> steps;
    steps.reserve(rows.size());
    for (const auto& row : rows) {
        steps.push_back({.old_row = row["row"].i64_or(), .bytes = static_cast<size_t>(row["bytes"].i64_or())});
    }
    return steps;
}

// Replaces the site's rows of `items`, marks its index stale until it has them all, and notes a step that indexes each
// row that was added. Gives the bytes of data written.
DbResult<size_t> write_items(DesignerDb& db, std::string_view site, std::span<const IndexedItem> items,
                             std::vector<IndexStep>& steps) {
    TRY(db.execute("DELETE FROM items WHERE site = ?1", {site}));
    size_t data_bytes = 0;
    for (const auto& item : items) {
        const auto added = TRY(db.change(
            R"(
            INSERT INTO items(site, coll, item, name, cents, currency, data, words)
                VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)
            ON CONFLICT DO NOTHING)",
            {site, item.collection, item.id, item.name, item.cents, item.currency, item.data, item.searchable_text}));
        if (added > 0) {
            steps.push_back({.collection = item.collection,
                             .item = item.id,
                             .words = item.searchable_text,
                             .bytes = item.searchable_text.size()});
        }
        data_bytes += item.data.size();
    }
    TRY(db.execute("REPLACE INTO items_stale(site, rows) VALUES (?1, 0)", {site}));
    return data_bytes;
}

// The next rowid of the site's run, which its number gives; a site's first row gives it one.
DbResult<> add_to_index(DesignerDb& db, std::string_view site, const IndexStep& step) {
    TRY(db.execute("INSERT OR IGNORE INTO items_search_sites(site) VALUES (?1)", {site}));
    TRY(db.execute("UPDATE items_search_sites SET next = next + 1 WHERE site = ?1", {site}));
    const auto row = TRY(db.select_row("SELECT (id << ?2) + next - 1 AS row FROM items_search_sites WHERE site = ?1",
                                       {site, rows_per_site_bits}));
    return db.execute("INSERT INTO items_search(rowid, site, coll, item, text) VALUES (?1, ?2, ?3, ?4, ?5)",
                      {row["row"].i64_or(), site, step.collection, step.item, step.words});
}

// Takes the steps from `done` on until the transaction has written its share, and moves `done` past them. `written` is
// what it wrote before, counted as bytes of index; one that has written nothing takes at least one step. The last of
// them takes away the site's mark. The caller holds the transaction.
DbResult<> write_index(DesignerDb& db, std::string_view site, std::span<const IndexStep> steps, size_t& done,
                       size_t written = 0) {
    for (; done < steps.size() && (written == 0 || written + steps[done].bytes <= index_bytes_per_transaction);
         ++done) {
        const IndexStep& step = steps[done];
        if (step.old_row != 0) {
            TRY(db.execute("DELETE FROM items_search WHERE rowid = ?1", {step.old_row}));
        } else {
            TRY(add_to_index(db, site, step));
        }
        written += step.bytes;
    }
    if (done < steps.size()) return {};
    return db.execute("DELETE FROM items_stale WHERE site = ?1 AND rows = 0", {site});
}

DbResult<bool> has_stale_index(DesignerDb& db, std::string_view site) {
    return !TRY(db.select_row("SELECT 1 AS stale FROM items_stale WHERE site = ?1 AND rows = 0", {site})).is_null();
}

// Like `write_index`, in a transaction of its own, unless the site has lost its mark since the last: a delete of the
// site takes it away, and a store that leaves the items lagging changes it, so what is left to write is then for no
// site, or out of date. The index lock doesn't keep those out, so each transaction asks again.
DbResult<> write_index_if_still_stale(DesignerDb& db, std::string_view site, std::span<const IndexStep> steps,
                                      size_t& done) {
    return db.transaction([&]() -> DbResult<> {
        if (!TRY(has_stale_index(db, site))) {
            done = steps.size();
            return {};
        }
        return write_index(db, site, steps, done);
    });
}

// The rest of the steps, each transaction writing its share. Between two of them the designer's other writes take
// their turn. It ends early, leaving the mark, once `stop` is requested.
DbResult<> write_rest_of_index(DesignerDb& db, std::string_view site, std::span<const IndexStep> steps, size_t done,
                               const std::stop_token& stop = {}) {
    while (done < steps.size() && !stop.stop_requested()) TRY(write_index_if_still_stale(db, site, steps, done));
    return {};
}

// Replaces the site's index with its items' words. The caller holds the index lock.
DbResult<> index_again(DesignerDb& db, std::string_view site, const std::stop_token& stop) {
    auto steps = TRY(removals_of_index(db, site));
    // In the order a save wrote them, which is the order a search finds them in.
    const auto items = TRY(db.select("SELECT coll, item, words FROM items WHERE site = ?1 ORDER BY rowid", {site}));
    for (const auto& item : items) {
        const auto words = item["words"].as_string().value_or("");
        steps.push_back({.collection = item["coll"].as_string().value_or(""),
                         .item = item["item"].as_string().value_or(""),
                         .words = words,
                         .bytes = words.size()});
    }
    size_t done = 0;
    // Even with no step to take, so that the mark goes.
    TRY(write_index_if_still_stale(db, site, steps, done));
    return write_rest_of_index(db, site, steps, done, stop);
}

}  // namespace

DbResult<> replace_items(DesignerDb& db, std::string_view site, std::span<const IndexedItem> items) {
    const std::lock_guard writing(db.index_lock());
    auto steps = TRY(removals_of_index(db, site));
    size_t done = 0;
    TRY(db.transaction([&]() -> DbResult<> {
        const size_t data_bytes = TRY(write_items(db, site, items, steps));
        return write_index(db, site, steps, done, data_bytes / data_bytes_per_index_byte);
    }));
    return write_rest_of_index(db, site, steps, done);
}

DbResult<> mark_items_lagging(DesignerDb& db, std::string_view site) {
    return db.execute("REPLACE INTO items_stale(site, rows) VALUES (?1, 1)", {site});
}

DbResult<std::vector<std::string>> sites_with_lagging_items(DesignerDb& db) {
    std::vector<std::string> sites;
    for (const auto& row : TRY(db.select("SELECT site FROM items_stale WHERE rows = 1"))) {
        sites.push_back(row["site"].string_or());
    }
    return sites;
}

bool make_index_whole(DesignerDb& db, std::string_view site, const std::stop_token& stop) {
    if (!has_stale_index(db, site).value_or(false)) return false;
    const std::unique_lock writing(db.index_lock(), std::try_to_lock);
    // Whoever holds the lock is writing the index already, and a save may have made it whole since the look above.
    if (!writing || !has_stale_index(db, site).value_or(false)) return false;
    if (const auto indexed = index_again(db, site, stop); !indexed) {
        log_failure("couldn't make the search index of {} whole: {}", site, indexed.error().message);
        return false;
    }
    return !has_stale_index(db, site).value_or(true);
}

size_t make_indexes_whole(DesignerDb& db, const std::stop_token& stop) {
    size_t made_whole = 0;
    for (const auto& row : query_rows(db, "SELECT site FROM items_stale WHERE rows = 0")) {
        if (stop.stop_requested()) break;
        made_whole += make_index_whole(db, row["site"].string_or(), stop) ? 1 : 0;
    }
    return made_whole;
}

DbResult<std::optional<SearchRows>> search_rows_of(DesignerDb& db, std::string_view site) {
    const auto row = TRY(db.select_row("SELECT id FROM items_search_sites WHERE site = ?1", {site}));
    if (row.is_null()) return std::nullopt;
    const int64_t first = row["id"].i64_or() << rows_per_site_bits;
    return SearchRows{.first = first, .last = first + (int64_t{1} << rows_per_site_bits) - 1};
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
