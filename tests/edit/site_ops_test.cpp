/*
 * Checks the commands that work on a site's list of pages, and the gallery page built from the
 * pictures and shapes of another page. A command goes through apply_site_op, which changes the
 * site in place and returns the index of the page to show. Accepted commands are compared by the
 * titles and paths they leave, refused ones by their message and an unchanged site. The last test
 * calls build_tour_page directly, without adding its page to the site.
 */
#include "edit/site_ops.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "edit/tour_page.h"
#include "gallery/starter_site.h"
#include "json/reader.h"
#include "model/builder.h"
#include "site/repair.h"
#include "support/pages.h"
#include "support/results.h"

namespace quenro::edit {
namespace {

// The pages "A" at "/", "B" and "C".
Site sample_site() {
    Site site = site_from_page(template_page("A"));
    for (const char* title : {"B", "C"}) add_site_page(site, title, title, template_page(title));
    repair_site(site);
    return site;
}

Result<std::size_t> run(Site& site, std::string_view op) {
    return apply_site_op(site, must(json::parse(op)));
}

TEST(SiteOps, ChangeThePageList) {
    // An index out of range is brought to the nearest page, so -1 edits the first. Paths are made
    // lower case and unique: "C" for page "B" becomes "c-2", as "c" is taken. A blank title turns
    // into "New page", and a step of 1.0 isn't a whole number, so nothing moves. Deleting the last
    // page shows the one before it.
    const struct {
        const char* op;
        const char* pages;
        std::size_t shown;
    } cases[] = {
        {R"({"op": "page", "index": -1, "title": "Z", "path": 5})", "Z/, B/b, C/c", 0},
        {R"({"op": "page", "index": 1, "path": "C"})", "A/, B/c-2, C/c", 1},
        {R"({"op": "add_page", "title": "  ", "index": 9})", "A/, B/b, C/c, New page/new-page", 3},
        {R"({"op": "move_page", "index": 2, "by": -100})", "C/c, A/, B/b", 0},
        {R"({"op": "move_page", "index": 1, "by": 1.0})", "A/, B/b, C/c", 1},
        {R"({"op": "duplicate_page", "index": 0})", "A/, A copy/a-copy, B/b, C/c", 1},
        {R"({"op": "delete_page", "index": 2})", "A/, B/b", 1},
    };
    for (const auto& [op, pages, shown] : cases) {
        Site site = sample_site();
        EXPECT_EQ(must(run(site, op)), shown) << op;

        std::vector<std::string> listed;
        listed.reserve(site.pages.size());
        for (const auto& entry : site.pages) listed.push_back(entry.title + entry.path);
        EXPECT_EQ(join(listed, ", "), pages);
    }
}

TEST(SiteOps, ChangeNothingWhenRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"op": "fly", "index": 9})", "unknown page op fly"},
        {R"({"op": "duplicate_page", "index": 1})", "no page 1"},
        {R"({"op": "delete_page"})", "a site keeps at least one page"},
        {R"({"op": "add_page", "from": "nothing"})", "no template nothing"},
        {R"({"op": "add_page", "page": 5})", "invalid type: integer `5`, expected struct Page"},
        {R"({"op": "tour_page"})", "this page has no pictures or 3D objects to show in a gallery"},
    };
    // With a single page, index 1 is out of range for duplicate_page and delete_page has nothing
    // it may remove.
    const Site before = site_from_page(template_page("A"));
    for (const auto& [op, error] : cases) {
        Site site = before;
        EXPECT_EQ(error_of(run(site, op)), error);
        EXPECT_EQ(site, before);
    }
}

TEST(SiteOps, AddBlankSentAndStarterPages) {
    Site site = sample_site();
    must(run(site, R"({"op": "add_page", "title": "News"})"));
    // Node ids begin with the page's number, so the fourth page has "p4_2". The title is also
    // written into its heading.
    EXPECT_EQ(site.pages[3].page.nodes.at("p4_2"),
              (Node{.id = "p4_2", .kind = Kind::Heading, .name = "page title", .text = "News", .level = 1}));

    // A page sent along has its nodes numbered anew, so "x" becomes "p5_2". Its picture is stored
    // under a cleaned name with an ending from its type, and the src has to follow that name.
    must(run(site, R"({"op": "add_page", "page": {"nodes": {"x": {"src": "asset:My Cat"}}},
                       "assets": {"My Cat": "data:image/gif,cat"}})"));
    EXPECT_EQ(site.pages[4].page.nodes.at("p5_2").src, "asset:my-cat.gif");
    EXPECT_TRUE(site.assets.contains("my-cat.gif"));

    must(run(site, R"({"op": "add_page", "from": "cafe"})"));
    // Names are compared and not ids, since the ids depend on where the page stands in the site.
    EXPECT_EQ(outline(site.pages[5].page, &Node::name),
              outline(gallery::starter_site("cafe").value().pages[0].page, &Node::name));
}

TEST(TourPage, ShowsPicturesAndShapesWithTheWordsNearThem) {
    Site site = sample_site();
    // Only "room.png" and the knot should be shown. The crop and the scene that is itself a walk
    // are passed over, and the picture takes the heading and the longer text of its surroundings,
    // not the label. The knot sits deep in unnamed boxes, away from any words, so its own name
    // becomes the title.
    const auto root = root_node(site.pages[0].page);
    const auto rooms = root.add_box("rooms");
    rooms.add_text("label", "Twelve chars");
    rooms.add_box("frame").add_image("room", "", "").set_src("room.png");
    rooms.add_image("cut", "", "").set_src("crop:1");
    rooms.add_child(Kind::Scene, "walk").set_src("shape:cube").set_scene({.walk = true});
    rooms.add_heading("title", "Our rooms", 2);
    rooms.add_text("words", "Bright rooms with a view");
    root.add_box("").add_box("").add_box("").add_child(Kind::Scene, "far knot").set_src("shape:knot");

    // The gallery is put right after the page it was made from, at index 1, and is shown.
    ASSERT_EQ(must(run(site, R"({"op": "tour_page"})")), 1);
    EXPECT_EQ(site.pages[1].title, "A — 3D");

    const Node& gallery = *first_of_kind(site.pages[1].page, Kind::Scene);
    EXPECT_TRUE(gallery.scene->walk);
    EXPECT_THAT(
        gallery.scene->exhibits,
        testing::ElementsAre(
            Exhibit{.kind = "picture", .title = "Our rooms", .text = "Bright rooms with a view", .image = "room.png"},
            Exhibit{.kind = "object", .title = "far knot", .shape = "knot", .color = "#c084fc"}));
}

TEST(TourPage, TakesTheFirstPicturesOfARepeatedCard) {
    Site site = sample_site();
    root_node(site.pages[0].page).add_image("photo", "", "").set_src("{{id}}.png").set_repeat("table1");
    site.collections = {{.items = std::vector<Item>(30)}};
    // The table and its items are given without ids. They need them before the tour is built,
    // because the card names its table as "table1" and fills {{id}} from each item.
    repair_site(site);

    const Page tour = must(build_tour_page(site, 0));
    const auto& exhibits = first_of_kind(tour, Kind::Scene)->scene->exhibits;
    // Thirty items would give thirty pictures, but a gallery stops at 24.
    ASSERT_EQ(exhibits.size(), 24);
    EXPECT_EQ(exhibits.back().image, "i54.png");
}

}  // namespace
}  // namespace quenro::edit
