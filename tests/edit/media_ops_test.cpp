/*
 * Checks how an uploaded picture is named, stored among the site's assets and referred to as
 * "asset:" plus its name from the place it was meant for. add_asset is tested alone first. The
 * fixture then sends whole commands through apply_media_op, either as they are or with a picture
 * added by upload(). Commands that aren't about pictures go through the same call and must reach
 * the site, the layout or the page.
 */
#include "edit/media_ops.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "edit/uploads.h"
#include "json/reader.h"
#include "support/pages.h"
#include "support/results.h"

namespace quenro::edit {
namespace {

using testing::ElementsAre;
using testing::Key;

TEST(Uploads, AreCheckedAndNamed) {
    constexpr auto wrong_type = "a PNG, JPEG, WebP, GIF or SVG picture, please";
    // The rows build on each other, as they share one site. The same name with the same data gives
    // back the stored asset, while other data under that name gets "-2". Names lose their folders
    // and capitals, and the ending comes from the type of the data: "My Logo.v2.exe" sent as SVG
    // becomes "my-logo-v2.svg".
    const std::array<const char*, 3> cases[] = {
        {"beach.jpg", "data:image/jpeg;base64,AA", "beach.jpg"},
        {"beach.jpg", "data:image/jpeg;base64,BB", "beach-2.jpg"},
        {"Beach.jpeg", "data:image/jpeg;base64,AA", "beach.jpg"},
        {"", "data:image/png;base64,AA", "image.png"},
        {"../My Logo.v2.exe", "data:image/svg+xml,<svg/>", "my-logo-v2.svg"},
        {"house", "data:application/octet-stream;base64,Z2xURgIA", "house.glb"},
        {"house", "data:model/gltf-binary;base64,AAAA", wrong_type},
        {"a.jpg", "data:image/jpg;base64,AA", wrong_type},
        {"a.txt", "data:text/plain,hello", "not a picture"},
    };
    Site site;
    for (const auto& [file_name, data_url, outcome] : cases) {
        const auto name = add_asset(site, file_name, data_url);
        EXPECT_EQ(name ? *name : name.error().message, outcome);
    }
    // Of nine uploads three are refused and one repeats "beach.jpg", which leaves five.
    EXPECT_EQ(site.assets.size(), 5);
}

class MediaOps : public testing::Test {
protected:
    // Gives the commands something to aim at: one empty exhibit in the layout's scene "s1", and a
    // table "menu" with the item "m1".
    MediaOps() {
        site.layout.nodes.at("s1").scene.edit().exhibits.resize(1);
        site.collections = {{.id = "menu", .items = {{{"id", "m1"}}}}};
    }

    Result<Selection> run(std::string_view op) { return apply_media_op(site, 99, must(json::parse(op))); }

    // Runs the command with a picture of its own.
    Result<Selection> upload(const std::string& file, std::string_view op) {
        json::Value command = must(json::parse(op));
        command.set("file", file);
        // The file name is also the content, so uploads with different names are never taken for
        // the same picture.
        command.set("data", "data:image/png," + file);
        return apply_media_op(site, 99, command);
    }

    Site site = site_from_page(new_page("Home", 1280));
};

TEST_F(MediaOps, PutUploadsInTheirPlaces) {
    // A share picture belongs to the site and not to a node, so nothing is selected.
    EXPECT_EQ(must(upload("a", R"({"op": "share"})")), std::nullopt);
    EXPECT_EQ(must(upload("b", R"({"op": "image", "id": "p1_1"})")), "p1_1");
    EXPECT_EQ(must(upload("c", R"({"op": "exhibit_image", "id": "s1"})")), "s1");
    // Without a field the picture goes to the exhibit's image; "media" fills the other slot of the
    // same exhibit and leaves the image alone.
    must(upload("d", R"({"op": "exhibit_image", "id": "s1", "field": "media"})"));
    must(upload("e", R"({"op": "item_image", "coll": "menu", "item": "m1", "field": "photo"})"));

    EXPECT_EQ(site.share, "asset:a.png");
    EXPECT_EQ(site.pages[0].page.nodes.at("p1_1").src, "asset:b.png");
    EXPECT_EQ(site.layout.nodes.at("s1").scene->exhibits[0], (Exhibit{.image = "asset:c.png", .media = "asset:d.png"}));
    EXPECT_EQ(site.collections[0].items[0].at("photo"), "asset:e.png");

    // Without a file the command clears the share. Nothing refers to "a.png" any more, so it
    // leaves the assets too.
    must(run(R"({"op": "share"})"));
    EXPECT_THAT(site.assets, ElementsAre(Key("b.png"), Key("c.png"), Key("d.png"), Key("e.png")));
}

TEST_F(MediaOps, NameWhatIsMissing) {
    // Each command carries a valid picture, so the error comes from its target. The table is
    // looked up before the item, which is why the unknown table needs no item.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"op": "image", "id": "x"})", "no node x"},
        {R"({"op": "exhibit_image", "id": "x"})", "no such node"},
        {R"({"op": "exhibit_image", "id": "s1", "index": 1})", "no such exhibit"},
        {R"({"op": "item_image", "coll": "x"})", "no such table"},
        {R"({"op": "item_image", "coll": "menu", "item": "x"})", "no such item"},
        {R"({"op": "set", "path": "assets.x", "value": "y"})", R"(can't set "assets.x")"},
        {R"({"op": "paste", "assets": {"a": "data:text/html,"}})", "not a picture"},
    };
    for (const auto& [op, error] : cases) EXPECT_EQ(error_of(upload("a", op)), error);
}

TEST_F(MediaOps, OnASiteWithoutPagesReachOnlyTheSiteAndTheLayout) {
    site.pages.clear();
    // None of these nodes is in the layout, so each command falls to a page, and there is none.
    for (const auto* op : {R"({"op": "image", "id": "p1_1"})", R"({"op": "exhibit_image", "id": "p1_1"})",
                           R"({"op": "add", "parent": "p1_1"})", R"({"op": "delete", "id": "x"})"}) {
        EXPECT_EQ(error_of(upload("a", op)), "no such page") << op;
    }

    must(upload("b", R"({"op": "exhibit_image", "id": "s1"})"));
    must(run(R"({"op": "add", "parent": "s1"})"));
    must(run(R"({"op": "set", "path": "name", "value": "Bare"})"));
    EXPECT_EQ(site.layout.nodes.at("s1").scene->exhibits[0].image, "asset:b.png");
    EXPECT_EQ(site.name, "Bare");
}

TEST_F(MediaOps, HandOtherCommandsToTheSiteTheLayoutOrThePage) {
    must(run(R"({"op": "set", "path": "tokens.dark.ink", "value": "#fff"})"));
    EXPECT_EQ(site.tokens.dark.at("ink"), "#fff");

    must(run(R"({"op": "add", "parent": "s1"})"));
    EXPECT_EQ(outline(site.layout), "s1(s2 s3)");

    // This takes the name "logo.png", so the different picture of that name in the paste below has
    // to become "logo-2.png".
    must(upload("logo", R"({"op": "share"})"));
    // The pasted node's src must follow its picture to the new name. The asset "n" isn't text and
    // is passed over without failing the paste.
    must(run(R"({"op": "paste", "parent": "p1_1", "assets": {"logo.png": "data:image/png,other", "n": 1},
                 "part": {"root": "x", "nodes": {"x": {"src": "asset:logo.png"}}}})"));
    EXPECT_EQ(site.pages[0].page.nodes.at("p1_2").src, "asset:logo-2.png");
    EXPECT_EQ(site.assets.at("logo-2.png"), "data:image/png,other");
}

}  // namespace
}  // namespace quenro::edit
