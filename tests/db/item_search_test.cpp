// A search reads only its own site's rows of the index, and finds what the index of all sites in one run found, in the
// same order; a database from before is indexed again, site by site.

#include "db/item_search.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/text.h"
#include "db/items.h"
#include "json/reader.h"
#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

constexpr std::string_view sites[] = {"cafe", "twin", "bakery"};
constexpr int items_in_table = 45;

// More matches than a search gives, in both collections, with the same words on every site, and ids that aren't in the
// order of the save, so that the order of the save shows. The items point into `texts`.
std::vector<IndexedItem> items_of(std::string_view site, std::vector<std::string>& texts) {
    texts.clear();
    for (int number = 0; number < items_in_table; ++number) {
        texts.push_back(fmt::format("{}", (number * 7) % items_in_table));
        texts.push_back(fmt::format("{} tea {}{}", number % 3 ? "Green" : "Black", site, number % 4 ? "" : " to go"));
    }
    std::vector<IndexedItem> items;
    for (int number = 0; number < items_in_table; ++number) {
        items.push_back({.collection = number % 5 ? "drinks" : "cakes",
                         .id = texts[2 * number],
                         .data = fmt::format(R"({{"n":{}}})", number),
                         .searchable_text = texts[2 * number + 1]});
    }
    return items;
}

struct Case {
    std::string text;
    std::string collection{};
};
const Case cases[] = {
    {.text = "tea"},        {.text = "TEA green"}, {.text = "tea", .collection = "cakes"},
    {.text = "to go"},      {.text = "go to"},     {.text = "\"gre\"en bla"},
    {.text = "na"},         {.text = "e"},         {.text = "twin"},
    {.text = "tea NOT go"}, {.text = "text:tea"},  {.text = "ack tea cafe"},
};

// What the index of all sites in one run found: the site's matches in the order they were written.
json::Array search_in_one_run(DesignerDb& db, std::string_view site, const Case& search) {
    if (count_chars(search.text) < 3)
        return must(search_items(db, {.site = site, .collection = search.collection, .text = search.text}));
    std::vector<std::string> phrases;
    for (const auto word : split_words(search.text)) {
        if (count_chars(word) >= 3) {
            phrases.push_back('"' + filter_chars(word, [](char32_t c) { return c != '"'; }) + '"');
        }
    }
    return query_rows(db, R"(
        SELECT i.coll AS c, i.item AS i, i.data
        FROM items_fts f JOIN items i ON i.site = f.site AND i.coll = f.coll AND i.item = f.item
        WHERE f.site = ?1 AND items_fts MATCH ?2 AND (?3 = '' OR f.coll = ?3) LIMIT 30)",
                      {site, phrases.empty() ? '"' + search.text + '"' : join(phrases, " AND "), search.collection});
}

TEST(ItemSearch, FindsWhatTheIndexOfAllSitesFoundAndIndexesAnOldDatabaseAgain) {
    const auto scratch = scratch_folder();
    const auto core_file = scratch.path() / "core.db";
    CoreDb core(core_file);
    std::vector<std::string> texts;
    std::vector<json::Array> before;
    {
        DesignerDb db(scratch.path() / "data.db", core);
        must(
            db.execute("CREATE VIRTUAL TABLE items_fts USING fts5(site UNINDEXED, coll UNINDEXED, item UNINDEXED, "
                       "text, tokenize = 'trigram')"));
        // Twice each, in turns, with the index as a database from before has it: one run of rowids for all sites,
        // each save's rows in the order of its table.
        for (int round = 0; round < 2; ++round) {
            for (const auto site : sites) {
                must(replace_items(db, site, items_of(site, texts)));
                must(db.execute("DELETE FROM items_fts WHERE site = ?1", {site}));
                must(
                    db.execute("INSERT INTO items_fts(site, coll, item, text) "
                               "SELECT site, coll, item, words FROM items WHERE site = ?1 ORDER BY rowid",
                               {site}));
            }
        }
        for (const auto& search : cases) before.push_back(search_in_one_run(db, "bakery", search));
        for (const auto& search : cases) before.push_back(search_in_one_run(db, "cafe", search));
        EXPECT_EQ(before[0].size(), 30U);
        EXPECT_EQ(before[1].size(), 30U);
        EXPECT_EQ(before[3].size(), 12U);
        must(db.execute("DROP TABLE items_search"));
        must(db.execute("DROP TABLE items_search_sites"));
    }

    DesignerDb db(scratch.path() / "data.db", core);
    EXPECT_EQ(query_rows(db, "SELECT site FROM items_stale WHERE rows = 0 ORDER BY site"),
              json::parse(R"([{"site": "bakery"}, {"site": "cafe"}, {"site": "twin"}])").value());
    std::vector<json::Array> after;
    // The first search of a site makes its index whole; the start does the rest.
    for (const auto& search : cases)
        after.push_back(
            must(search_items(db, {.site = "bakery", .collection = search.collection, .text = search.text})));
    EXPECT_EQ(make_indexes_whole(db), 2U);
    for (const auto& search : cases) {
        after.push_back(must(search_items(db, {.site = "cafe", .collection = search.collection, .text = search.text})));
    }
    ASSERT_EQ(after.size(), before.size());
    for (size_t each = 0; each < before.size(); ++each) {
        EXPECT_EQ(after[each], before[each]) << cases[each % std::size(cases)].text;
    }
    EXPECT_EQ(query_row(db, "SELECT count(*) AS n FROM items_stale")["n"], json::Value(0));
    EXPECT_EQ(query_row(db, "SELECT count(*) AS n FROM sqlite_schema WHERE name = 'items_fts'")["n"], json::Value(0));
}

}  // namespace
}  // namespace quenro
