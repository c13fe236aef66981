// What single starters derive or rewire. What holds of them all is in every_starter_test.cpp.

#include "gallery/selector.h"

#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text.h"
#include "gallery/starters/jewelry_pieces.h"
#include "gallery/starters/showroom3d.h"
#include "outline.h"
#include "site/repair.h"

namespace quenro::gallery {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Pair;
using testing::StartsWith;

// Joins the paths in site order with single spaces, so that one string comparison checks which
// pages exist as well as their order. A lost, added or swapped page all show up as a different
// string.
std::string page_paths(const Site& site) {
    std::vector<std::string> paths;
    for (const SitePage& page : site.pages) paths.push_back(page.path);
    return join(paths, " ");
}

// A row pairs a starter id with its page paths, its header links and its header button. The links
// are compared as one string of "text > address" entries in header order. An entry without an
// arrow, such as "Product" in the saas row, is expected to have no address, while "#cart" and
// "#account" stay as fragments instead of becoming pages. When a starter gains, drops or renames a
// page, its paths and the links that lead there change together here.
TEST(Selector, AppendsInnerPagesAndPointsTheHeaderAtThem) {
    const struct {
        std::string_view id;
        std::string_view paths;
        std::string_view nav;
        std::string_view button;
    } cases[] = {
        {.id = "shop",
         .paths = "/ /product /journal /about /help /contact /privacy /terms",
         .nav = "Shop > /, Journal > /journal, Help > /help, About > /about, Sign in > #account",
         .button = "🛒 Cart > #cart"},
        {.id = "cafe",
         .paths = "/ /visit /privacy /terms",
         .nav = "Menu > /, Visit > /visit, Sign in > #account",
         .button = "Your order > #cart"},
        {.id = "jewelry3d",
         .paths = "/ /collection /atelier /appointment /care /privacy /terms",
         .nav = "Collection > /collection, Atelier > /atelier, Appointment > /appointment",
         .button = "👜 Bag > #cart"},
        {.id = "saas",
         .paths = "/ /about /faq /contact",
         .nav = "Product, About > /about, Contact > /contact, FAQ > /faq",
         .button = "Start free > /contact"},
        {.id = "event",
         .paths = "/ /speakers /faq /register",
         .nav = "Speakers > /speakers, FAQ > /faq, FAQ > /faq",
         .button = "Get tickets > /register"},
        {.id = "studio",
         .paths = "/ /work /about /contact",
         .nav = "Work > /work, Services > /, About > /about, Contact > /contact",
         .button = "Start a project > /contact"},
        {.id = "restaurant",
         .paths = "/ /menu /story /book",
         .nav = "Home > /, Menu > /menu, Our story > /story",
         .button = "Book a table > /book"},
        {.id = "zh-restaurant",
         .paths = "/ /menu /about /book",
         .nav = "招牌菜, 菜单 > /menu, 关于我们 > /about",
         .button = "立即订座 > /book"},
        {.id = "showroom3d",
         .paths = "/ /about /contact",
         .nav = "About > /about, Details, Contact > /contact",
         .button = "Book a viewing > /contact"},
        {.id = "product3d",
         .paths = "/ /about /contact",
         .nav = "About > /about, Design, Contact > /contact",
         .button = "Pre-order > /contact"},
        {.id = "smarthome",
         .paths = "/ /services /service /team /survey /about /questions",
         .nav = "Home > /, Services > /services, Team > /team, Questions > /questions",
         .button = "Free home survey > /survey"},
        {.id = "zh-repair",
         .paths = "/ /services /team /book /questions",
         .nav = "首页 > /, 服务 > /services, 师傅 > /team, 常见问题 > /questions",
         .button = "预约 > /book"},
        {.id = "news",
         .paths = "/ /story /latest /video /subscribe /about /contact",
         .nav = "Home > /, Latest > /latest, Video > /video, About > /about, Contact > /contact",
         .button = "Subscribe > /subscribe"},
    };
    for (const auto& row : cases) {
        // The three expectations below don't say which starter they are about, so the trace adds
        // the id to their failure messages.
        SCOPED_TRACE(row.id);
        const Site site = build_starter(row.id).value();
        EXPECT_EQ(page_paths(site), row.paths);
        EXPECT_EQ(links_named(site.layout, "nav link"), row.nav);
        EXPECT_EQ(links_named(site.layout, "header button"), row.button);
    }
}

// The language list must hold exactly "en", so the language that the starter is written in isn't
// listed there.
TEST(ChineseRestaurant, HasEnglishForEveryTextOfItsShellAndHomePage) {
    const Site site = build_starter("zh-restaurant").value();
    EXPECT_THAT(site.langs, ElementsAre("en"));

    // Covers the shared layout and the first page. The texts of the inner pages aren't looked at
    // here.
    for (const Page* page : {&site.layout, &site.pages[0].page}) {
        for (const auto& [id, node] : page->nodes) {
            // Nodes without text, prices such as those that start with "¥", and icons need no
            // translation. Whatever else has text must carry an "en" entry. The check is that the
            // entry exists, so an empty translation would still pass.
            if (node.text.empty() || node.text.starts_with("¥") || node.kind == Kind::Icon) continue;
            EXPECT_TRUE(node.i18n.contains("en")) << node.text;
        }
    }
}

// The repair changes the site in place, and afterwards the model must be its one asset. In the
// expected prefix the sixth base64 character, "g", holds the last two bits of "F" and the upper
// four bits of the byte after it. It therefore matches while that next byte is below 16, as it is
// in a GLB of version 2.
TEST(MapleHouse, KeepsItsModelThroughARepair) {
    for (const std::string_view id : {"showroom3d", "house3d", "gallery3d"}) {
        Site site = build_starter(id).value();
        repair_site(site);
        // "Z2xURg" is a GLB file's magic, "glTF".
        EXPECT_THAT(site.assets,
                    ElementsAre(Pair("maple-house.glb", StartsWith("data:model/gltf-binary;base64,Z2xURg"))))
            << id;
    }
}

// Label points are in millimetres on a flat plan. The plan's x is divided by 1000, its y becomes a
// negated z, and the height is fixed at 1.2. So (8200, 5200) becomes (8.2, 1.2, -5.2), and a y of
// -250 becomes a z of 0.25. The name "Bath" is turned into "Bathroom", but the lower-case "bath"
// is kept, so the lookup heeds case.
TEST(ShowHome, PutsAPointAtEachRoomInTheModelsMetres) {
    const building::Room rooms[] = {
        {.name = "Bath", .label_point = {.x = 8200, .y = 5200}},
        {.name = "bath", .label_point = {.x = 500, .y = -250}},
    };
    const std::vector<Exhibit> points = room_exhibits(rooms);

    // Has to stop the test on a wrong count, because the lines below index the vector without a
    // bounds check.
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0].title, "Bathroom");
    EXPECT_THAT(points[0].at, ElementsAre(8.2F, 1.2F, -5.2F));
    // Compares the whole exhibit, so a member that isn't named here must still have its default
    // value.
    EXPECT_EQ(points[1], (Exhibit{.kind = "point", .title = "bath", .at = {0.5F, 1.2F, 0.25F}}));
}

TEST(Boutique, SellsWhatIsInItsCases) {
    const Site site = build_starter("jewelry3d").value();
    const std::vector<Item>& pieces = site.collections.at(0).items;

    ASSERT_EQ(pieces.size(), 12);
    // Ids count from 1 while the index counts from 0, so index 6 holds "p7". The price is bare
    // digits, without currency or separators.
    EXPECT_THAT(pieces[6], IsSupersetOf({Pair("id", "p7"), Pair("name", "Midnight Sapphire"), Pair("price", "18000")}));
    EXPECT_EQ(pieces[6].at("image"), placeholder_picture("jewel", {"#121a30", "#23345e", "#9fc0ff"}));
}

// The price is the number in front of the first sentence, with or without "CAD", and loses its
// commas: "CAD 6,800." gives "6800". The rest becomes the text, where the point in "1.00" doesn't
// end a sentence. A missing full stop is added at the end, but one that is there isn't doubled.
// Without a number the price stays empty and the whole label is kept as text.
TEST(Boutique, ReadsPriceAndWordsFromACasesText) {
    const struct {
        std::string label;
        std::string_view price;
        std::string_view text;
    } cases[] = {
        {.label = "CAD 6,800. A 1.00 ct stone. Six claws.", .price = "6800", .text = "A 1.00 ct stone. Six claws."},
        {.label = "1,200,000. A crown", .price = "1200000", .text = "A crown."},
        {.label = "CAD on request", .price = "", .text = "CAD on request."},
    };
    for (const auto& row : cases) {
        const ProductRow piece = piece_from_exhibit({.text = row.label});
        EXPECT_EQ(piece.price, row.price) << row.label;
        EXPECT_EQ(piece.text, row.text) << row.label;
    }
}

}  // namespace
}  // namespace quenro::gallery
