/*
 * Copies the tables of a stored document into its designer's database as rows with price, currency
 * and searchable text, and prepares the stock change that goes with a save. The call after a save
 * and the later catch-up both go through `reindex_items`, which replaces a site's rows as a whole.
 * The catch-up takes the owner's lock for one site at a time; the functions that serve a save take
 * none.
 */
#include "db/items.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/names.h"
#include "app/sites.h"
#include "base/log.h"
#include "base/text.h"
#include "db/users.h"
#include "features/projects/projects.h"
#include "features/shop/stock.h"
#include "json/writer.h"
#include "site/assets.h"

namespace quenro::projects {
namespace {

// An empty text counts as missing: with `name` "" and `title` "Oak", the result is "Oak".
std::string_view item_name(const Item& item) {
    for (const auto* key : {"name", "title"}) {
        if (const auto name = text_at(item, key); !name.empty()) return name;
    }
    return text_at(item, "id");
}

// The index takes the start of a long text only: more is not what a visitor searches for, and the index grows by
// several times what it takes, slowly.
constexpr size_t indexed_chars_per_cell = 65'536;
constexpr size_t indexed_chars_per_item = 4 * indexed_chars_per_cell;

// What a visitor can read of the item: neither its id nor the addresses of its pictures and links.
std::string searchable_text(const Item& item) {
    std::vector<std::string_view> values;
    size_t chars = 0;
    for (const auto& [key, value] : item) {
        const bool is_address = value.starts_with(asset_scheme) || value.starts_with("data:") || is_web_address(value);
        if (key == "id" || is_address) continue;
        // This has to come before the subtraction below, which is unsigned and would wrap. Of five
        // texts of 70,000 characters, three take 65,536 each and the fourth 65,533; with a
        // separator counted for each, `chars` is then 262,145, one above the limit, and the fifth
        // is left out.
        if (chars >= indexed_chars_per_item) break;

        const auto start = first_chars(value, std::min(indexed_chars_per_cell, indexed_chars_per_item - chars));
        chars += count_chars(start) + 1;
        values.push_back(start);
    }
    return join(values, " ");
}

// A site without items still reaches `replace_items`, with no rows, so that those of deleted items
// don't stay.
DbResult<> reindex_items(DesignerDb& db, std::string_view site_id, const Site& site) {
    std::vector<IndexedItem> rows;
    for (const auto& table : site.collections) {
        const auto* price = field_of_kind(table.fields, "price");
        for (const auto& item : table.items) {
            rows.push_back({.collection = table.id,
                            .id = text_at(item, "id"),
                            .name = item_name(item),
                            .cents = price != nullptr ? price_to_cents(text_at(item, price->key)) : std::nullopt,
                            .currency = site_currency(site),
                            .data = json::write(item),
                            .searchable_text = searchable_text(item)});
        }
    }
    return replace_items(db, site_id, rows);
}

}  // namespace

void restore_lagging_items(AppState& state, const User& owner) {
    const auto db = designer_db(state, owner.name);
    for (const auto& site_id : sites_with_lagging_items(*db).value_or(std::vector<std::string>())) {
        // The list was read without the lock, so the document is loaded only under it, and no save
        // under the same lock can come between loading and copying.
        const auto lock = state.designers.lock(owner.name);
        // One that can't be read keeps its items, and lags until a later try.
        const auto indexed = [&]() -> DbResult<> {
            // `TRY` leaves only the lambda here, so one failing site doesn't keep the others from
            // their turn.
            const auto site = TRY(load_site(state, site_id));
            return site ? reindex_items(*db, site_id, *site) : replace_items(*db, site_id, {});
        }();
        if (!indexed) log_failure("couldn't copy the items of {} again: {}", site_id, indexed.error().message);
    }
}

void make_items_whole(AppState& state) {
    size_t made_whole = 0;
    for (const auto& user : all_users(state.core_db)) {
        if (state.stopping.stop_requested()) break;
        restore_lagging_items(state, user);
        made_whole += make_indexes_whole(*designer_db(state, user.name), state.stopping.get_token());
    }
    if (made_whole > 0) log_info("made the search index of {} site(s) whole again", made_whole);
}

void update_items(AppState& state, std::string_view site_id, const Site& after) {
    if (const auto indexed = reindex_items(*site_db(state, site_id), site_id, after); !indexed) {
        log_failure("couldn't index the items of {}: {}", site_id, indexed.error().message);
    }
}

std::function<DbResult<>()> stock_change(AppState& state, std::string_view site_id, const Site* before,
                                         const Site& after) {
    // The lambda keeps references and views, so the text behind `site_id` must also last until it
    // has run. It reports success whatever the stock calls do.
    return [&state, site_id, before, &after] {
        if (before == nullptr || before->collections != after.collections) {
            shop::sync_stock(state, site_id, before, after);
        }
        // This runs even where the tables are unchanged; a new project has only the sync above.
        if (before != nullptr) shop::fill_missing_stock(state, site_id, after);
        return DbResult<>{};
    };
}

}  // namespace quenro::projects
