/*
 * Saves the tables of one site over HTTP and checks both what the API gives back and what the
 * designer's database holds. Before each test the fixture saves the site "cafe" with a single bun,
 * cost 3 and 10 left. A save keeps the tables in the site and derives rows for prices, search and
 * stock from them, which is why the tests read SQL as well. Some tests break or delete those rows
 * to show what a save must protect and what it can make up for.
 */
#include <thread>

#include <gmock/gmock.h>

#include "support/results.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;

constexpr std::string_view picture = "data:image/png;base64,AAAA";

// The id is fixed, so two calls give two tables that share the id "menu". The kinds make "cost" a
// price and "left" a stock count.
json::Value table_of(Array items) {
    const Array fields{Object{{"key", "cost"}, {"kind", "price"}}, Object{{"key", "left"}, {"kind", "stock"}}};
    return Object{{"id", "menu"}, {"fields", fields}, {"items", std::move(items)}};
}

json::Value bun(std::string_view cost, std::string_view left) {
    return Object{{"id", "bun"}, {"name", "Cinnamon bun"}, {"cost", cost}, {"left", left}};
}

class Tables : public testing::Test {
protected:
    Tables() { save_site(server, anna, "cafe", first_copy); }

    static TestRequest put_tables(Array items, Object more = {}) {
        more.set("collections", Array{table_of(std::move(items))});
        return put("/api/projects/cafe/tables", more);
    }
    json::Value tables() const { return server.call(anna, get("/api/projects/cafe/tables")); }
    json::Value shown_stock() const { return tables()["collections"][0]["items"][0]["left"]; }

    // Must come first: anna and db are made from the server, and members are initialised in this
    // order and destroyed in reverse.
    TestServer server;
    const Account anna = server.account("anna");
    const std::shared_ptr<DesignerDb> db = server.designer_db("anna");
    const json::Value first_copy = small_site("Cafe", "Hello", {{"collections", Array{table_of({bun("3", "10")})}}});
};

TEST_F(Tables, PricesAndSearchFollowTheTables) {
    // The first cost reads as 1250.505, which is 125050.5 cents, rounded up to 125051. "ask" and
    // "inf" are no amounts and give null cents. Tea has a title in place of a name, and the last
    // item has neither, so it gets a made-up one.
    const Array items{bun(" $1,250.505 ", ""),
                      Object{{"id", "tea"}, {"title", "Tea"}, {"cost", "ask"}, {"photo", "asset:cinnamon.png"}},
                      Object{{"cost", "inf"}}};
    // The second table repeats the id "bun" as well; the first bun keeps its row, and the repeat
    // at cost 1 adds none.
    const Array twins{table_of(items), table_of({bun("1", "")})};
    // Blanks and the euro sign drop out, which leaves "euro"; in capitals and cut to three letters
    // that is EUR.
    server.call(anna, put("/api/projects/cafe/tables", Object{{"collections", twins}, {"currency", " e€ur o"}}));

    const auto row = [](std::string_view name, json::Value cents) -> json::Value {
        return Object{{"name", name}, {"cents", std::move(cents)}, {"currency", "EUR"}};
    };
    EXPECT_EQ(query_rows(*db, "SELECT name, cents, currency FROM items ORDER BY rowid"),
              (Array{row("Cinnamon bun", 125051), row("Tea", nullptr), row("i4", nullptr)}));
    // Tea's photo is named after cinnamon too, but an asset reference isn't searchable text.
    EXPECT_EQ(query_rows(*db, "SELECT item FROM items_search WHERE items_search MATCH 'cinnamon'"),
              (Array{Object{{"item", "bun"}}}));
}

// The items whose index holds the word.
json::Array found(DesignerDb& db, std::string_view word) {
    return query_rows(db, "SELECT item FROM items_search WHERE items_search MATCH ?1 ORDER BY item", {word});
}

Array items_named(std::initializer_list<std::string_view> ids) {
    Array found;
    for (const auto id : ids) found.emplace_back(Object{{"item", id}});
    return found;
}

TEST_F(Tables, TheIndexTakesTheStartOfALongCell) {
    const auto long_text = [](std::string_view first, std::string_view last) {
        return fmt::format("{} {} {}", first, std::string(70'000, 'x'), last);
    };
    const Object tome{{"id", "tome"},
                      {"name", "Tome"},
                      {"cost", "9"},
                      {"notes", long_text("opening", "ending")},
                      {"more", long_text("second", "third")},
                      {"picture", "data:image/png;base64,pixels"}};
    server.call(anna, put_tables({tome}));

    EXPECT_EQ(found(*db, "opening"), items_named({"tome"}));
    // The limit holds for each cell on its own: the 70,000 letters in the notes don't use up the
    // room for this one.
    EXPECT_EQ(found(*db, "second"), items_named({"tome"}));
    EXPECT_EQ(found(*db, "ending"), Array{});
    EXPECT_EQ(found(*db, "pixels"), Array{});
    EXPECT_EQ(query_text(*db, "SELECT data FROM items"), json::write(tome)) << "orders see the whole item";
}

// Far more text than one transaction writes, so that the index is replaced in several.
TEST_F(Tables, ALargeIndexIsReplacedWhole) {
    // Thirty items of 60,000 letters make about 1.8 MB of text.
    const auto table = [](int count, std::string_view word) {
        Array items;
        for (int number = 0; number < count; ++number) {
            const auto text = fmt::format("{}{} {}", word, number, std::string(60'000, 'y'));
            items.emplace_back(Object{{"id", fmt::format("i{:02}", number)}, {"notes", text}});
        }
        return items;
    };
    server.call(anna, put_tables(table(30, "old")));
    EXPECT_EQ(found(*db, "old29"), items_named({"i29"}));

    server.call(anna, put_tables(table(20, "new")));

    EXPECT_EQ(query_text(*db, "SELECT count(*) FROM items_search"), "20");
    EXPECT_EQ(found(*db, "old"), Array{});
    EXPECT_EQ(found(*db, "new19"), items_named({"i19"}));
}

// The editor shows the live count, and what it sends back is the count from then on: also the one typed at first.
TEST_F(Tables, ASavedCountIsTheLiveCount) {
    EXPECT_EQ(must(db->change("UPDATE stock SET n = n - 3")), 1);
    EXPECT_EQ(shown_stock(), "7");

    save_site(server, anna, "cafe", small_site("Renamed"));
    server.call(anna, put_tables({bun("4", "7")}));
    EXPECT_EQ(shown_stock(), "7");

    // 10 is also the text of the very first save, so comparing it with that copy would take it for
    // unchanged and leave 7.
    server.call(anna, put_tables({bun("4", "10")}));
    EXPECT_EQ(query_text(*db, "SELECT n FROM stock"), "10");
}

TEST_F(Tables, SavingThePagesLeavesTheStockOfTablesWithOneIdAlone) {
    // Both tables have the id "menu" and the bun is in the second, so a lookup by id that stops at
    // the first table would miss it.
    const Array twins{table_of({}), table_of({bun("3", "10")})};
    server.call(anna, put("/api/projects/cafe/tables", Object{{"collections", twins}}));
    must(db->execute("UPDATE stock SET n = 7"));

    save_site(server, anna, "cafe", small_site("Renamed"));
    EXPECT_EQ(query_text(*db, "SELECT n FROM stock"), "7");
}

TEST_F(Tables, TheSameSaveAgainMakesUpForPricesAndStockThatWereNotStored) {
    // Leaves the database as if the site had been saved but its rows hadn't. The save below brings
    // the same content again, and still mustn't be skipped as nothing new.
    must(db->execute("DELETE FROM items"));
    must(db->execute("DELETE FROM stock"));

    save_site(server, anna, "cafe", first_copy);
    EXPECT_EQ(query_text(*db, "SELECT cents FROM items"), "300");
    EXPECT_EQ(query_text(*db, "SELECT n FROM stock"), "10");
}

TEST_F(Tables, KeepsThePicturesThatItemsShow) {
    Object assets{{"item-unused.png", picture}};
    Array items;
    // Each name is both sent and shown by an item, so it can only be dropped for its own sake: a
    // blank, a path, no "item-" in front, 65 characters, or a web address in place of picture
    // data. item-unused.png is the reverse case, a good name that no item shows.
    for (const auto& name : {std::string("item-a.png"), std::string("item-a b"), std::string("item-../a"),
                             std::string("other.png"), "item-" + std::string(60, 'a'), std::string("item-web")}) {
        assets.set(name, name == "item-web" ? "https://example.org/a.png" : picture);
        items.emplace_back(Object{{"photo", "asset:" + name}});
    }
    server.call(anna, put_tables(items, {{"assets", assets}}));
    EXPECT_EQ(server.call(anna, get("/api/projects/cafe"))["assets"], (Object{{"item-a.png", picture}}));

    server.call(anna, put_tables({}));
    EXPECT_EQ(tables()["assets"], Object{});
}

TEST_F(Tables, AnOlderCopyFromTheEditorLosesNothing) {
    server.call(anna, put_tables({Object{{"photo", "asset:item-a.png"}}},
                                 {{"currency", "usd"}, {"assets", Object{{"item-a.png", picture}}}}));
    server.call(anna, post("/api/publish", Object{{"project", "cafe"}}));
    const auto before = tables();
    ASSERT_EQ(before["assets"], (Object{{"item-a.png", picture}}));

    // first_copy has neither the currency nor the picture, and its table still holds the bun, so
    // it must not replace the newer tables.
    save_site(server, anna, "cafe", first_copy);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(server.call(anna, get("/api/projects/cafe"))["publish"], "anna/cafe");
}

TEST_F(Tables, SavesAtTheSameMomentDoNotOverwriteEachOther) {
    constexpr int rounds = 15;
    // Two threads save different parts of one site, and each must read back what it wrote last. A
    // save that read the site, changed its part and wrote the whole back unguarded would restore
    // the other's older part. The thread is joined at the end of the test, before the fixture's
    // members go.
    const std::jthread editor([&] {
        for (int round = 0; round < rounds; ++round) {
            const auto name = fmt::format("Cafe {}", round);
            server.send(anna, put("/api/projects/cafe", small_site(name, std::string(100'000, 'x'))));
            EXPECT_EQ(json_of(server.send(anna, get("/api/projects/cafe")))["name"], name);
        }
    });
    for (int round = 0; round < rounds; ++round) {
        server.call(anna, put_tables({bun(std::to_string(round), "")}));
        EXPECT_EQ(tables()["collections"][0]["items"][0]["cost"], std::to_string(round));
    }
}

TEST_F(Tables, WhatIsRefusedChangesNothing) {
    const auto before = tables();
    const std::string path = "/api/projects/cafe/tables";
    // Matters to the last case alone: the others are refused with 400 before a version would be
    // written.
    break_writes(*db, "INSERT", "versions");

    server.expect({
        {.name = "no tables",
         .as = anna,
         .request = put(path, Object{{"currency", "usd"}}),
         .status = 400,
         .contains = "not tables: "},
        {.name = "a number for a text",
         .as = anna,
         .request = put_tables({Object{{"cost", 3}}}),
         .status = 400,
         .contains = "not tables: "},
        {.name = "more than could be read again",
         .as = anna,
         .request = put_tables(Array(1'000'000, Object{})),
         .status = 400,
         .error = "not tables: too many table items and exhibits"},
        {.name = "a failed write",
         .as = anna,
         .request = put_tables({bun("9", "9")}),
         .status = 500,
         .error = "broken"},
    });
    EXPECT_EQ(tables(), before);
}

TEST_F(Tables, PicturesCannotMakeASiteGrowWithoutEnd) {
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "A sanitizer needs gigabytes and minutes for a document this large.";
#endif
    // Sending this much would take three requests, and far longer.
    must(db->execute(R"(UPDATE projects SET body = '{"pages":[{}],"share":"' || hex(zeroblob(80 << 20)) || '"}')"));

    const auto one_more =
        put_tables({Object{{"photo", "asset:item-a.png"}}}, {{"assets", Object{{"item-a.png", picture}}}});
    TestClient client(server.port());
    // The cookie signs the request in as Anna. A status of 0 means that no answer has come yet,
    // and the loop then reads up to three more times.
    auto answer = client.send(with_header(one_more, "cookie", "quenro=" + anna.token));
    // On a busy machine this can outlast the client's usual patience.
    for (int waits = 0; answer.status == 0 && waits < 3; ++waits) answer = client.read_response();

    EXPECT_EQ(answer.status, 413);
    EXPECT_THAT(answer.body, testing::HasSubstr("more than 160 MB"));
}

TEST_F(Tables, TheSaveStandsWhenIndexingOrTheStockFails) {
    // This trigger stays for the second save too. Stock is written apart from the item rows, so
    // the count of 4 is stored all the same.
    break_writes(*db, "INSERT", "items");
    server.call(anna, put_tables({bun("9", "4")}));

    EXPECT_EQ(shown_stock(), "4");
    EXPECT_THAT(server.log(), testing::HasSubstr("couldn't index the items of cafe: broken"));

    break_writes(*db, "INSERT", "stock");
    server.call(anna, put_tables({bun("9", "5")}));

    // Read from the site itself, because the tables request shows the live count, which is still 4
    // here.
    EXPECT_EQ(server.call(anna, get("/api/projects/cafe"))["collections"][0]["items"][0]["left"], "5");
    EXPECT_EQ(query_text(*db, "SELECT n FROM stock"), "4");
    EXPECT_THAT(server.log(), testing::HasSubstr("couldn't store the stock of cafe: broken"));
}

}  // namespace
}  // namespace quenro
