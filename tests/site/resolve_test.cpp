/*
 * Checks resolve_page, which copies a repeated node for each item of its table and fills
 * placeholders such as {{price}} with the item's values. The tests share a site with one table,
 * "menu". They lay out a page, adjust nodes or items, resolve the page in place and look at the
 * outline or at single nodes. The later tests cover former prices, nested repeats, clashing ids
 * and the bounds on the work that a page may cause.
 */
#include "site/resolve.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/pages.h"
#include "support/results.h"

namespace quenro {
namespace {

class Resolve : public testing::Test {
protected:
    // A page whose node "card" is repeated over the table.
    void lay_out(std::initializer_list<std::string_view> rows) {
        // Replaces the whole page, so changes to nodes must come after this call. One of the rows
        // must name "card".
        page = page_of(rows);
        node("card").repeat = "menu";
    }

    // Throws for an unknown id, so a copy like "cardx1" can be asked for only after resolve().
    Node& node(const std::string& id) { return page.nodes.at(id); }
    void resolve() { must(resolve_page(site, page)); }

    // The second item lacks a price, has a blank photo and holds a "note" that is no field of the
    // table.
    Site site{.collections = {{
                  .id = "menu",
                  .fields = {{.key = "name"}, {.key = "price", .kind = "price"}, {.key = "photo", .kind = "image"}},
                  .items = {{{"id", "m1"}, {"name", "Éclair"}, {"price", "1200.5"}, {"photo", "e.png"}},
                            {{"id", "m2"}, {"name", "Tea"}, {"photo", " "}, {"note", "hot"}}},
              }}};
    // Refers into the site's list, so it must be declared after the site and not be used once a
    // collection has been added.
    Collection& table = site.collections.front();
    Page page;
};

TEST_F(Resolve, CopiesACardForEachItem) {
    lay_out({"top search card foot", "search", "card title", "title", "foot"});
    node("search").filter = "menu";
    node("card").detail = true;
    node("card").component = "Card";
    node("title").text = "{{name}} ${{price}} {{note}}";
    node("title").href = "/dish?item={{id}}";
    node("title").i18n = {{"zh", "{{price}}元"}};
    resolve();

    // The first item takes the original nodes, and the second gets copies with "x1" after their
    // ids.
    EXPECT_EQ(outline(page), "top(search card(title) cardx1(titlex1) foot)");
    // Comparing the whole node shows that repeat, detail and component are gone. The search text
    // under "item" is in lower case, accents included, holds the price as it was typed, and leaves
    // out the photo.
    EXPECT_EQ(node("card"), (Node{.id = "card",
                                  .name = "card",
                                  .children = {"title"},
                                  .data = {{"coll", "menu"}, {"detail", "m1"}, {"item", "éclair 1200.5"}}}));
    // {{note}} stays as written, because only fields and the id are filled in.
    EXPECT_EQ(node("title").text, "Éclair $1,200.50 {{note}}");
    EXPECT_EQ(node("title").i18n.at("zh"), "1,200.50元");
    EXPECT_EQ(node("titlex1").href, "/dish?item=m2");
    // A copy names its original here, while the original itself has nothing in this member.
    EXPECT_EQ(node("titlex1").like, "title");
    EXPECT_EQ(node("search").data, (TextMap{{"filter", "menu"}}));
}

TEST_F(Resolve, FillsPlaceholdersInValuesFromLaterFieldsOnly) {
    lay_out({"top card", "card"});
    node("card").text = "{{name}} {{photo}}";
    table.items = {{{"name", "{{price}}{{id}}"}, {"price", "2"}, {"photo", "{{name}}"}}};
    resolve();
    // Fields are filled in the table's order, each once. The name brings in {{price}}, which comes
    // later and turns into 2, and {{id}}, which is empty for this item. The photo brings in
    // {{name}}, whose turn is over, so it stays and nothing can go round in circles.
    EXPECT_EQ(node("card").text, "2 {{name}}");
}

// The card is the root here and has no parent to hold copies. The other two name a missing table
// and one without items. All three stay exactly as they were.
TEST_F(Resolve, LeavesWhatItCannotRepeat) {
    lay_out({"card unknown empty", "unknown", "empty"});
    node("unknown").repeat = "gone";
    node("empty").repeat = "none";
    site.collections.push_back({.id = "none"});

    const Page before = page;
    resolve();
    EXPECT_EQ(page, before);
}

TEST_F(Resolve, MarksNodesWithNothingToShow) {
    lay_out({"top card", "card price photo link note open", "price sign", "sign", "photo", "link", "note", "open"});
    node("card").text = "{{price}}";
    node("price").text = "Only {{price}}{{save}}";
    node("photo").src = "{{photo}}";
    node("link").text = "{{price}}{{id}}";
    node("note").text = "{{note}}";
    node("open").text = "{{price";
    resolve();

    std::vector<std::string> hidden;
    for (const auto& [id, copy] : page.nodes) {
        if (copy.data.contains("empty")) hidden.push_back(id);
    }
    // For the second item the price and the blank photo are empty, and "Only" doesn't save the
    // price, whose child is marked with it. The link stays because its id has a value, and
    // "{{price" because it is no placeholder. The first item has no note, but the second does. The
    // second card itself isn't marked, although its own text is empty.
    EXPECT_EQ(join(hidden, " "), "note photox1 pricex1 signx1");
}

TEST_F(Resolve, GivesCartButtonsTheirItemWhenThereIsAServer) {
    table.fields.push_back({.key = "size", .label = "Size", .kind = "options"});
    table.fields.push_back({.key = "others", .kind = "stores"});
    table.items = {
        {{"id", "m1"}, {"name", "Tea"}, {"price", "1,200"}, {"size", "S, ,L +1"}, {"others", "Mart 5"}},
        {{"title", "Cake"}, {"size", ", ,"}},
    };
    // Lays the page out anew each time, as resolving uses up the design.
    const auto resolve_buttons = [&] {
        lay_out({"top card", "card buy", "buy"});
        node("buy").cart = true;
        resolve();
    };

    resolve_buttons();
    EXPECT_FALSE(node("buy").data.contains("cart"));

    site.forms_url = "/api/form/k";
    resolve_buttons();
    // Blank choices are left out, so "S, ,L +1" offers two.
    EXPECT_EQ(node("buy").data.at("cart"),
              R"({"c":"menu","cur":"CAD","i":"m1","n":"Tea","o":[{"k":"size","l":"Size","v":["S","L +1"]}],)"
              R"("p":"1,200","s":[{"n":"Mart","p":5.0,"u":""}],"u":"/api/order/k"})");
    // Without an id the item goes by its place, counted from 0, and without a name by its title.
    // Empty lists of options and stores are left out altogether.
    EXPECT_EQ(node("buyx1").data.at("cart"),
              R"({"c":"menu","cur":"CAD","i":"1","n":"Cake","p":"","u":"/api/order/k"})");
}

TEST_F(Resolve, AddsTheFormerPriceToCardsThatLackIt) {
    table.fields.push_back({.key = "was", .kind = "was"});
    table.items = {{{"price", "20"}, {"was", "25"}}, {{"price", "20"}}};
    lay_out({"top card ps", "card buy p", "buy", "p", "ps"});
    // Both nodes show the price, but a cart button is passed over, so the former price goes next
    // to p.
    node("buy").text = node("p").text = "${{price}}";
    node("buy").cart = true;
    node("p").style.font_size = 17;
    const Page design = page;
    resolve();

    // p is wrapped in a new box with the former price and the saving. The saving would be called
    // "ps", but the page has such a node, so it gets one more "s".
    EXPECT_EQ(outline(page), "top(card(buy pc(p pw pss)) cardx1(buyx1 pcx1(px1 pwx1 pssx1)) ps)");
    EXPECT_EQ(node("pw").text, "$25");
    EXPECT_EQ(node("pw").style, (Style{.color = "$muted", .font_size = 14, .strike = true}));
    EXPECT_EQ(node("pss").text, "-20%");
    // The nodes are added for the second card too and marked empty, because that item has no
    // former price.
    EXPECT_TRUE(node("pwx1").data.contains("empty"));
    EXPECT_TRUE(node("pssx1").data.contains("empty"));

    page = design;
    // A card that already shows the former price somewhere gets nothing added.
    node("buy").text = "{{was}}";
    resolve();
    EXPECT_EQ(outline(page), "top(card(buy p) cardx1(buyx1 px1) ps)");
}

TEST_F(Resolve, RepeatsOnlyTheOutermostOfNestedNodes) {
    // "a" sorts before "card" and "z" after it, so the result must not depend on which of the two
    // is met first.
    for (const std::string inner : {"a", "z"}) {
        lay_out({"top card", "card " + inner, inner});
        node(inner).repeat = "menu";
        resolve();
        EXPECT_EQ(outline(page), fmt::format("top(card({0}) cardx1({0}x1))", inner));
    }

    lay_out({"top outer", "outer card", "card"});
    // A repeat over a missing table does nothing, so it must not keep the card inside it from
    // repeating.
    node("outer").repeat = "gone";
    resolve();
    EXPECT_EQ(outline(page), "top(outer(card cardx1))");
}

TEST_F(Resolve, NeverGivesACopyAnIdInUse) {
    lay_out({"top card cardx1", "card t tx1", "t", "tx1", "cardx1"});
    resolve();
    // "cardx1" is taken, so the copy becomes "cardx1x". The copy of t meets the original tx1 and
    // becomes "tx1x", while the copy of tx1 finds "tx1x1" free.
    EXPECT_EQ(outline(page), "top(card(t tx1) cardx1x(tx1x tx1x1) cardx1)");
}

TEST_F(Resolve, FailsRatherThanGrowWithoutBound) {
    constexpr auto too_much_text = "a page's repeated items make too much text";

    lay_out({"top card", "card a", "a"});
    // Each item needs two nodes, card and a, so one item more than half the bound is too many.
    table.items.resize(max_page_copies / 2 + 1);
    EXPECT_EQ(error_of(resolve_page(site, page)), "a page's repeated items make too many nodes");

    // Text that is only carried along counts too.
    table.items.resize(3000);
    // 3,000 items with 100,000 bytes each would come to 300 million bytes.
    node("a").hover.edit().bg = std::string(100'000, 'x');
    EXPECT_EQ(error_of(resolve_page(site, page)), too_much_text);

    // Each field's value holds the next field many times over.
    lay_out({"top card", "card"});
    node("card").text = "{{a}}";
    table.fields = {{.key = "a"}, {.key = "b"}, {.key = "c"}};
    // About 15 thousand bytes in the item would grow to 1,000 x 100 x 10,000, a thousand million.
    // The bound must therefore stop the filling while it is under way.
    table.items = {{{"a", join(std::vector<std::string_view>(1000, "{{b}}"), "")},
                    {"b", join(std::vector<std::string_view>(100, "{{c}}"), "")},
                    {"c", std::string(10'000, 'x')}}};
    EXPECT_EQ(error_of(resolve_page(site, page)), too_much_text);

    // Many fields share one value, which the search text would repeat.
    lay_out({"top card", "card"});
    // 30,000 fields with the same 10,000 bytes would again make 300 million.
    table.fields.assign(30'000, {.key = "c"});
    EXPECT_EQ(error_of(resolve_page(site, page)), too_much_text);
}

// The key all but matches at every byte of the text, so one search would compare a million million bytes.
TEST_F(Resolve, FailsRatherThanSearchWithoutEnd) {
    const std::string key(1'000'000, '{');
    // The long key is tried as a plain field and as a former price, which is also looked for in
    // the card's text before anything is added.
    const std::vector<Field> tables[] = {
        {{.key = key}},
        {{.key = "price", .kind = "price"}, {.key = key, .kind = "was"}},
    };
    for (const auto& fields : tables) {
        lay_out({"top card", "card"});
        // Twice the key's length gives nearly a million places where the placeholder fits up to
        // its closing braces, which never come.
        node("card").text = key + key;
        table.fields = fields;
        // No text would be made here, yet the cost of searching is refused with the same message.
        EXPECT_EQ(error_of(resolve_page(site, page)), "a page's repeated items make too much text");
    }
}

}  // namespace
}  // namespace quenro
