// A site's search index made whole again while its owner deletes the site.

#include "db/items.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "db/projects.h"
#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

constexpr int items_in_table = 20;

// Words that the index can't fold into a few, so that each item takes much of a transaction of it.
std::string words(uint32_t seed) {
    std::string text;
    for (uint32_t state = seed; text.size() < 60'000;) {
        state = state * 1103515245 + 12345;
        text += static_cast<char>(state % 27 == 0 ? ' ' : 'a' + (state >> 8U) % 26);
    }
    return text;
}

int64_t index_rows(DesignerDb& db) {
    return query_row(db, "SELECT count(*) AS n FROM items_search WHERE site = 'cafe'")["n"].i64_or();
}

TEST(Items, AnIndexMadeWholeDuringADeleteOfItsSiteLeavesNothingOfIt) {
    const auto scratch = scratch_folder();
    const auto core_file = scratch.path() / "core.db";
    CoreDb core(core_file);
    DesignerDb db(scratch.path() / "data.db", core);

    std::vector<std::string> texts;
    std::vector<std::string> ids;
    for (int number = 0; number < items_in_table; ++number) {
        texts.push_back(words(number + 1));
        ids.push_back(texts.back().substr(0, 8));
    }
    // The items only point into those texts.
    std::vector<IndexedItem> items;
    for (int number = 0; number < items_in_table; ++number) {
        items.push_back({.collection = "goods", .id = ids[number], .searchable_text = texts[number]});
    }
    must(replace_items(db, "cafe", items));
    // As a crash part way through writing the index leaves it.
    must(db.execute("REPLACE INTO items_stale(site, rows) VALUES ('cafe', 0)"));

    std::jthread healing([&] { make_index_whole(db, "cafe"); });
    // Once the heal has committed its first transaction, which removes rows of the old index.
    while (index_rows(db) == items_in_table) std::this_thread::yield();
    const bool was_healing = must(db.transaction([&]() -> DbResult<bool> {
        const bool is_stale = !TRY(db.select_row("SELECT 1 AS stale FROM items_stale WHERE site = 'cafe'")).is_null();
        TRY(delete_site_rows(db, "cafe"));
        return is_stale;
    }));
    healing.join();

    EXPECT_TRUE(was_healing) << "the delete came only after the heal";
    EXPECT_EQ(index_rows(db), 0);
    EXPECT_EQ(query_row(db, "SELECT count(*) AS n FROM items_stale")["n"], json::Value(0));
}

}  // namespace
}  // namespace quenro
