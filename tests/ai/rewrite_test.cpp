/*
 * Checks which words of a site are offered for rewriting and what an answer may change. Each test
 * starts from the same small site, applies one answer to it and looks at the result. An answer
 * isn't refused as a whole: its usable parts apply, and the rest leaves the site as it was.
 */
#include "ai/rewrite.h"

#include <gmock/gmock.h>

#include "json/json.h"
#include "support/results.h"

namespace quenro::ai {
namespace {

using json::Array;
using json::Object;

// Holds one example of each thing that is offered or passed over. Of the page's texts only n1 is
// offered: n2 has a placeholder, n3 a single letter, n4 no letters.
Site small_starter() {
    Site site{.tokens = {.colors = {{"primary", "#123456"}}}, .currency = "CAD"};
    site.layout.nodes["s1"].text = "Brand";
    site.pages.resize(2);
    auto& nodes = site.pages[1].page.nodes;
    nodes["n1"].text = " 你好 ";
    nodes["n2"].text = "Only {{price}}";
    nodes["n3"].text = " A ";
    nodes["n4"].text = "12:30";
    site.collections = {{
        .id = "toys",
        .name = "Toys",
        .fields = {{.key = "name"},
                   {.key = "image", .kind = "image"},
                   {.key = "was", .kind = "was"},
                   {.key = "video", .kind = "link"},
                   {.key = "cost", .kind = "price"}},
        .items = {{{"name", "Kite"}, {"image", "kite.png"}, {"was", "9"}}, {{"name", "Top"}, {"image", "top.png"}}},
    }};
    return site;
}

Site rewritten(const json::Value& answer) {
    Site site = small_starter();
    apply_rewrite(site, answer);
    return site;
}

TEST(Rewrite, OffersWordsAndTextColumnsOnly) {
    // An id names the place and the node: "L" for the layout, or the page's index from zero, so
    // "1:n1" is on the second page.
    EXPECT_EQ(json::write(offered_texts(small_starter())),
              R"([{"id":"L:s1","text":"Brand"},{"id":"1:n1","text":" 你好 "}])");
    EXPECT_EQ(json::write(offered_tables(small_starter())),
              R"([{"columns":["name","cost"],"name":"Toys",)"
              R"("rows":[{"cost":"","name":"Kite"},{"cost":"","name":"Top"}],"table":"toys"}])");
}

TEST(Rewrite, SkipsWhatWasNotOfferedOrHasTheWrongForm) {
    // Existing but unoffered nodes, unknown pages and tables, blank texts and an empty list of
    // rows all change nothing. "#-12345" has the right length, so its digits have to be checked
    // one by one.
    for (const auto* answer : {
             R"({"texts": [{"id": "1:n2", "text": "x"}, {"id": "0:n1", "text": "x"}, {"id": "9:n1", "text": "x"},
                           {"id": "L:s1", "text": " "}, {"id": "L:s1", "text": 5}, null]})",
             R"({"tables": [{"table": "toys", "rows": []}, {"table": "pets", "rows": [{}]}, {"rows": [{}]}]})",
             R"({"primary": " #ffffff", "currency": "EURO"})",
             R"({"primary": "#fff", "currency": "US$"})",
             R"({"primary": "#12345g", "currency": "€"})",
             R"({"primary": "#-12345"})",
             "[]",
         }) {
        EXPECT_TRUE(rewritten(must(json::parse(answer))) == small_starter()) << answer;
    }
}

TEST(Rewrite, ReplacesTextsAndCurrency) {
    // The limit counts characters, not bytes: 1 + 1998 + 1 = 2000, though "é" takes two bytes. A
    // cut at 2000 bytes would split it.
    const std::string longest = " " + std::string(1998, 'x') + "é";
    const auto site = rewritten(Object{
        {"texts", Array{Object{{"id", "L:s1"}, {"text", "1"}}, Object{{"id", "L:s1"}, {"text", "Second"}},
                        Object{{"id", "1:n1"}, {"text", longest + "cut"}}}},
        {"currency", " usd "},
    });
    // The later text for an id wins, even though the first, "1", has no letters and wouldn't
    // itself be offered.
    EXPECT_EQ(site.layout.nodes.at("s1").text, "Second");
    EXPECT_EQ(site.pages[1].page.nodes.at("n1").text, longest);
    EXPECT_EQ(site.currency, "USD");
}

TEST(Rewrite, NewRowsTakeTurnsAtTheOldPictures) {
    const auto row = must(json::parse(R"({"cells": [{"column": "cost", "value": "5"}, {"column": "name", "value": 5},
                                                    {"column": "image", "value": "other.png"}]})"));
    const auto site = rewritten(Object{{"tables", Array{Object{{"table", "toys"}, {"rows", Array(15, row)}}}}});

    const auto& items = site.collections[0].items;
    // Fifteen rows are cut to twelve. The assertion ends the test here if there are fewer, before
    // `items[11]` is read.
    ASSERT_EQ(items.size(), 12);
    // Row 2 takes its picture from old row 2 % 2 = 0, and row 11 from old row 1. The answer's own
    // picture is ignored, as that column wasn't offered, and the number 5 isn't a text, so the
    // name stays "Kite". The old price in "was" is emptied.
    EXPECT_EQ(items[2], (Item{{"id", "t3"}, {"name", "Kite"}, {"cost", "5"}, {"image", "kite.png"}, {"was", ""}}));
    EXPECT_EQ(items[11].at("image"), "top.png");
}

TEST(Rewrite, TheMainColourGetsReadableWordsOnIt) {
    for (const auto& [primary, words] : {std::pair{"#00Ff00", "#111111"}, {"#ff00ff", "#ffffff"}}) {
        const auto site = rewritten(Object{{"primary", primary}});
        const TextMap colours{{"primary", primary}, {"on-primary", words}};
        // The site, its layout and its pages each hold their own tokens, so the colours have to
        // change in all of them.
        EXPECT_EQ(site.tokens.colors, colours);
        EXPECT_EQ(site.layout.tokens.colors, colours);
        EXPECT_EQ(site.pages[1].page.tokens.colors, colours);
    }
}

}  // namespace
}  // namespace quenro::ai
