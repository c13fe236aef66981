// How the shared design follows a business's record, and how the media starters bind their tables.

#include "gallery/more/more_starters.h"

#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text.h"
#include "gallery/more/businesses.h"
#include "gallery/more/more_site.h"
#include "gallery/sections/tints.h"
#include "gallery/selector.h"
#include "outline.h"

namespace quenro::gallery {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Pair;
using testing::StartsWith;

// Gives one string, so that a row of the table can state all labels and their order at once.
std::string field_labels(const Collection& collection) {
    std::vector<std::string> labels;
    labels.reserve(collection.fields.size());
    for (const Field& field : collection.fields) labels.push_back(field.label);
    return join(labels, ", ");
}

TEST(MoreSite, HasOnlyTheFieldsCardPartsAndPagesThatItsRecordAsksFor) {
    // Each row is one business's record seen from four sides. "resume" has no price and no
    // picture, so it lacks those fields and also the "price line" and "item picture" on its cards.
    // "courses" has a video field, yet its cards show no video. Links read as "text > address".
    const struct {
        std::string_view id;
        std::string_view fields;
        std::string_view card;
        std::string_view footer;
        std::string_view see_all;
    } cases[] = {
        {.id = "resume",
         .fields = "Name, Above the name, Words",
         .card = "item meta, item name, item words",
         .footer = "Experience > /experience, Contact > /contact",
         .see_all = "See all experience → > /experience"},
        {.id = "courses",
         .fields = "Name, Above the name, Price, Compared at, Picture, Words, Video address",
         .card = "item picture, item meta, item name, price line, item words, item more",
         .footer = "Courses > /courses, Teachers > /teachers, Enrol > /enrol, Questions > /questions",
         .see_all = "See all courses → > /courses"},
        {.id = "zh-homestay",
         .fields = "名称, 上方小字, 价格, 原价, 图片, 介绍",
         .card = "item picture, item meta, item name, price line, item words, item more",
         .footer = "房型 > /rooms, 预订 > /stay, 关于 > /about, 常见问题 > /questions",
         .see_all = "全部房型 → > /rooms"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.id);
        const Site site = build_more_starter(row.id).value();
        const Page& home = site.pages[0].page;
        EXPECT_EQ(field_labels(site.collections.at(0)), row.fields);
        EXPECT_EQ(join(child_names(home, "item card"), ", "), row.card);
        EXPECT_EQ(links_named(site.layout, "footer link"), row.footer);
        EXPECT_EQ(links_named(home, "all items"), row.see_all);
    }
}

TEST(MoreSite, ShowsAnItemWithItsVideoElseItsPictureElseWordsAlone) {
    // A copy of the hotel's record, which the steps below change one after another.
    MoreSiteContent content = businesses::hotel;
    // Captures `content` by reference and builds the site anew at each call, so it shows the
    // record as it is at that moment.
    const auto detail = [&] { return child_names(build_more_site(content).pages.at(2).page, "detail"); };
    EXPECT_THAT(detail(), ElementsAre("detail picture", "detail words"));

    content.collection.picture = "";
    EXPECT_THAT(detail(), ElementsAre("detail words"));

    std::vector<MoreItem>& items = content.collection.items;
    // Cutting the list to one item makes the hut the second, which is where its id "r2" below
    // comes from. `items` refers into `content`, so the next `detail()` sees the change.
    items.resize(1);
    items.push_back({.name = "Hut", .meta = "BEACH", .price = "90", .text = "Sandy.", .video = "hut.mp4"});
    // One item with a video is enough to put the video part on the shared detail page, though the
    // first item has none.
    EXPECT_THAT(detail(), ElementsAre("detail video", "detail words"));

    const Site site = build_more_site(content);
    EXPECT_EQ(links_named(site.pages[1].page, "item name"), "{{name}} > /room?item={{id}}");
    // An item without a video still has the key, with an empty value, and so it is with "was"
    // below.
    EXPECT_EQ(site.collections.at(0).items.at(0).at("video"), "");
    // `ElementsAre` allows no further keys, so this also shows that no "image" is stored once the
    // collection has no picture. The pairs stand in the order of their keys.
    EXPECT_THAT(site.collections.at(0).items.at(1),
                ElementsAre(Pair("id", "r2"), Pair("meta", "BEACH"), Pair("name", "Hut"), Pair("price", "90"),
                            Pair("text", "Sandy."), Pair("video", "hut.mp4"), Pair("was", "")));
}

TEST(MoreSite, TintsPortraitsInTurnAndStartsOver) {
    MoreSiteContent content = businesses::salon;
    // Makes the number of people five whatever the record holds, so that item 4 exists. The record
    // must have a team for this.
    content.team->people.resize(5);

    // The team is the second table, after the business's own items.
    const std::vector<Item> team = build_more_site(content).collections.at(1).items;
    EXPECT_EQ(team.at(0).at("image"), placeholder_picture("person", tints::blue));
    EXPECT_EQ(team.at(4).at("image"), placeholder_picture("person", tints::amber));
}

TEST(ServicesSite, JoinsTheTradesOwnWordsToTheSharedOnes) {
    const Site site = build_more_starter("electrician").value();
    EXPECT_EQ(site.tokens.colors.at("primary"), "#ca8a04");
    EXPECT_EQ(links_named(site.layout, "copyright"), "© 2026 Spark Electric · Licensed & insured");
    // Three nodes share this name, and their texts come out joined by commas. They have no
    // address, so no " > " follows any of them.
    EXPECT_EQ(links_named(site.pages.at(3).page, "detail text"), "The city and suburbs, (555) 010-3300, 24/7");
}

TEST(MediaStarters, FileEachValueUnderItsField) {
    // The `auto` return type makes this a copy, which is needed because the site is gone when the
    // call ends.
    const auto first_item = [](std::string_view id) { return build_starter(id).value().collections.at(0).items.at(0); };

    // Only the listed pairs are required, so a starter may gain fields without breaking this. A
    // value filed under the wrong key still fails.
    EXPECT_THAT(first_item("video"), IsSupersetOf({Pair("id", "v1"), Pair("name", "Sintel"), Pair("meta", "14:48"),
                                                   Pair("video", "https://www.youtube.com/watch?v=eRsGyueVLvQ")}));
    EXPECT_THAT(first_item("tv"), IsSupersetOf({Pair("name", "Morning Harbor"), Pair("meta", "06:00")}));

    const Item story = first_item("news");
    EXPECT_THAT(story, IsSupersetOf({Pair("id", "s1"), Pair("meta", "CITY"), Pair("author", "Lena Park")}));
    EXPECT_THAT(story.at("body"), StartsWith("The city's busiest crossing"));
    EXPECT_EQ(story.at("image"), placeholder_picture("photo", tints::blue));
}

}  // namespace
}  // namespace quenro::gallery
