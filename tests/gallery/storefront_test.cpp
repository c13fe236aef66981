/*
 * Checks how shop items are built from rows of values, and what the toy and optical shops make of
 * them. The first test calls the item builder directly with a small field list. The others build a
 * complete site and look either at the card on its first page or at the items of its first
 * collection. Expected items are mostly given as subsets, so a starter may add fields without
 * breaking them, while whole columns are compared in item order.
 */
#include "gallery/sections/storefront.h"

#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gallery/starters/optical.h"
#include "gallery/starters/toys.h"
#include "outline.h"

namespace quenro::gallery {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;

// Gives one entry per item in collection order, so entry 7 belongs to the eighth item. The
// bounds-checked access throws if the shop has no collection.
std::vector<std::string> column_of(const Site& shop, std::string_view key) {
    std::vector<std::string> values;
    for (const Item& item : shop.collections.at(0).items) values.emplace_back(text_at(item, key));
    return values;
}

// The id joins the "t" of "toys" to the row number, which gives "t3" and "t10". The order in which
// values are given doesn't matter.
TEST(Storefront, ItemsFileValuesByFieldAndRefuseAKeyWithoutOne) {
    const Field fields[] = {{.key = "name"}, {.key = "price"}};
    // A field without a value gets no entry at all, not an empty one: the price is absent from the
    // expected item.
    EXPECT_EQ(item_from_values("toys", 3, fields, item_values({{"name", "Kite"}})),
              (Item{{"id", "t3"}, {"name", "Kite"}}));
    EXPECT_EQ(item_from_values("toys", 10, fields, item_values({{"price", "27"}, {"name", "Kite"}})),
              (Item{{"id", "t10"}, {"name", "Kite"}, {"price", "27"}}));
    // A misspelt key ends the process instead of returning an error. The death test runs the call
    // in a child process, so the remaining tests still run.
    EXPECT_DEATH(item_from_values("toys", 1, fields, item_values({{"name", "Kite"}, {"prize", "27"}})),
                 "the table \"toys\" has no field \"prize\"");
}

TEST(Storefront, ACardEitherFillsTheCartOrLeadsToTheProduct) {
    const Page toys = build_toys_site().pages[0].page;
    // One empty string means that there is one such button and it has no address. That differs
    // from the empty list on the next line, which means that there is no such button.
    EXPECT_THAT(each_named(toys, "add button", &Node::href), ElementsAre(""));
    EXPECT_THAT(each_named(toys, "choose button", &Node::href), IsEmpty());

    const Page frames = build_optical_site().pages[0].page;
    EXPECT_THAT(each_named(frames, "add button", &Node::href), IsEmpty());
    // The placeholder is still unfilled on the built page, so a single card node stands for all
    // the frames.
    EXPECT_THAT(each_named(frames, "choose button", &Node::href), ElementsAre("/frame?item={{id}}"));
}

TEST(Storefront, EachToyValueLandsInItsField) {
    const Site shop = build_toys_site();
    // The subset includes the pair of "colour" and an empty text, so that entry must exist in the
    // item even though this toy has no colours to choose from.
    EXPECT_THAT(shop.collections.at(0).items.at(7), IsSupersetOf(Item{
                                                        {"id", "t8"},
                                                        {"name", "Robot kit"},
                                                        {"price", "79"},
                                                        {"was", "99"},
                                                        {"age", "9+"},
                                                        {"kind", "Science"},
                                                        {"colour", ""},
                                                        {"wrap", "No wrap, Gift wrap +4.00"},
                                                        {"stores", "BigBox Toys 90.99, ToyWorld Online 102.99"},
                                                        {"stock", "3"},
                                                    }));
    // Most toys have an empty stock text. The fifth and eighth have a count, and the 3 agrees with
    // the item "t8" above.
    EXPECT_THAT(column_of(shop, "stock"), ElementsAre("", "", "", "", "12", "", "", "3", ""));
    EXPECT_THAT(column_of(shop, "stores"),
                testing::Each(testing::MatchesRegex(R"(BigBox Toys [0-9]+\.99, ToyWorld Online [0-9]+\.99)")));
}

// The children's frame has its own short lists of lenses, coatings and sizes, while the first
// frame also offers progressive lenses.
TEST(Storefront, AFramesShapeDecidesItsChoicesAndPicture) {
    const Site shop = build_optical_site();
    EXPECT_THAT(shop.collections.at(0).items.at(7), IsSupersetOf(Item{
                                                        {"name", "Pip (kids)"},
                                                        {"shape", "Kids"},
                                                        {"colour", "Blue, Red, Green"},
                                                        {"lens", "Single vision, No prescription"},
                                                        {"coating", "Standard, Scratch guard +20.00"},
                                                        {"size", "Small, Medium"},
                                                        {"stores", "CityVision Mall 139, Online Optics 109"},
                                                    }));
    EXPECT_THAT(column_of(shop, "lens")[0], HasSubstr("Progressive +180.00"));
    EXPECT_THAT(column_of(shop, "was"), ElementsAre("239", "219", "249", "269", "249", "209", "229", "139"));

    const auto pictures = column_of(shop, "image");
    // The third frame is drawn with "glasses" and the fifth with "glasses-sq", so both the drawing
    // and its three colours are compared.
    EXPECT_EQ(pictures[2], placeholder_picture("glasses", {.from = "#fdf0f3", .to = "#f8d3dc", .shape = "#9d174d"}));
    EXPECT_EQ(pictures[4], placeholder_picture("glasses-sq", {.from = "#f1f5f9", .to = "#d7dee8", .shape = "#334155"}));
}

}  // namespace
}  // namespace quenro::gallery
