/*
 * Checks the steps that turn a stored site into pages for output: joining a page with the shared
 * layout, exporting the pages together, translating, inlining assets and deriving server
 * addresses. The page tests build a small site with cafe(), run one step and compare the tree as
 * an outline such as "top(head visit)", where brackets hold a node's children. The address tests
 * at the end call the URL helpers on bare sites and pages.
 */
#include "site/output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "site/endpoints.h"
#include "site/translation.h"
#include "support/pages.h"
#include "support/results.h"

namespace quenro {
namespace {

// The first page's head title is blank and the second's is padded with spaces, to try both ways of
// naming a page. The slots must be ids of the layout, since at() throws on others.
Site cafe(Page layout, std::initializer_list<const char*> slots) {
    for (const char* slot : slots) layout.nodes.at(slot).kind = Kind::Slot;
    return {
        .name = "Cafe",
        .layout = std::move(layout),
        .pages = {{.title = "Menu", .head_title = "  ", .page = page_of({"menu dish", "dish"})},
                  {.title = "Visit", .head_title = " Find us ", .page = page_of({"visit"})}},
        .lang = "en",
        .langs = {"fa", "zh"},
    };
}

TEST(PageInLayout, TakesThePlaceOfTheFirstSlot) {
    const Site site = cafe(page_of({"top head s9 s10 foot", "head", "s9", "s10", "foot"}), {"s9", "s10"});
    const Page page = page_in_layout(site, 0);
    // The first slot is first by id, not by place: as text "s10" sorts before "s9", so the page
    // replaces s10 and s9 stays in front of it.
    EXPECT_EQ(outline(page), "top(head s9 menu(dish) foot)");
    EXPECT_FALSE(page.nodes.contains("s10"));
    // A blank head title gives way to the page's title and the site's name; a filled one is
    // trimmed and stands alone.
    EXPECT_EQ(page.name, "Menu · Cafe");
    EXPECT_EQ(page_in_layout(site, 1).name, "Find us");

    // Without a slot the page goes after the root's children. A root that is itself the slot stays
    // and takes the page as its child.
    EXPECT_EQ(outline(page_in_layout(cafe(page_of({"top head", "head"}), {}), 1)), "top(head visit)");
    EXPECT_EQ(outline(page_in_layout(cafe(page_of({"top"}), {"top"}), 1)), "top(visit)");
}

TEST(ExportLayout, HoldsEveryPageInItsSlot) {
    Site site = cafe(page_of({"top slot", "slot"}), {"slot"});
    site.layout.nodes["top"].layout.direction = "row";
    const Page page = must(export_layout_page(site));
    EXPECT_EQ(outline(page), "top(slot(menu(dish) visit))");
    // The slot stays as a box around the pages and takes its parent's direction, so they run as
    // they would have in the parent.
    EXPECT_EQ(page.nodes.at("slot").layout.direction, "row");

    // A slot at the root has no parent to take a direction from.
    EXPECT_EQ(must(export_layout_page(cafe(page_of({"top"}), {"top"}))).nodes.at("top").layout.direction, "column");
}

TEST(PageForOutput, IsWiredInlinedAndTranslated) {
    Site site = cafe(page_of({"top slot", "slot"}), {"slot"});
    site.forms_url = "https://h/api/form/cafe";
    site.assets = {{"a.png", "data:a"}};
    site.pages[0].page.nodes["dish"] = {
        .id = "dish",
        .kind = Kind::Scene,
        .text = "Soup",
        .src = "asset:a.png",
        .i18n = {{"fa", "سوپ"}},
        .scene = Scene3d{.walk = true, .exhibits = {{.image = "asset:unknown", .media = "asset:a.png"}}},
    };

    const Node dish = must(page_for_output_in(site, 0, "fa")).nodes.at("dish");
    EXPECT_EQ(dish.text, "سوپ");
    EXPECT_EQ(dish.src, "data:a");
    // The image names an asset that the site lacks, so it comes out empty instead of as a dead
    // "asset:" reference.
    EXPECT_EQ(dish.scene->exhibits[0], Exhibit{.media = "data:a"});
    // Derived from forms_url, with "social" in the place of "form".
    EXPECT_EQ(dish.scene->social, "https://h/api/social/cafe");
}

TEST(Translation, UsesOnlyWordsOfAnotherLanguage) {
    Site site = cafe(page_of({"top"}), {"top"});
    // The "en" text must stay unused, as "en" is the site's own language, and the empty "fa" text
    // must not blank out "Menu".
    site.layout.nodes["top"] = {.text = "Menu", .i18n = {{"en", "Other"}, {"fa", ""}, {"zh", "菜单"}}};

    EXPECT_EQ(site_in_language(site, "en"), site);
    EXPECT_EQ(site_in_language(site, ""), site);
    EXPECT_EQ(site_in_language(site, "fa").layout.nodes.at("top").text, "Menu");

    const Site chinese = site_in_language(site, "zh");
    EXPECT_EQ(chinese.layout.nodes.at("top").text, "菜单");
    // The translated site counts as one written in that language, with no others left to offer.
    EXPECT_EQ(chinese.lang, "zh");
    EXPECT_THAT(chinese.langs, testing::IsEmpty());
}

TEST(Endpoints, GiveEveryFormAnAddressThatTheServerTakes) {
    const std::string server = "https://h/api/form/cafe/";
    const struct {
        std::string forms_url;
        std::string form;
        std::string href;
    } cases[] = {
        {server + "/", "Contact Us", server + "contact-us"},
        {server, "联系我们", server + "form"},
        {server, std::string(100, 'a'), server + std::string(64, 'a')},
        {server, "", "old"},
        {"", "@https://other/post", "https://other/post"},
        {server, "@", ""},
        {"", "Contact", ""},
    };
    // A name becomes lower-case words joined by hyphens, at most 64 bytes long, or "form" if
    // nothing is left of it. After "@" the rest is the address itself and needs no server. An
    // empty name leaves the old href alone, but a name without a server clears it.
    for (const auto& [forms_url, form, href] : cases) {
        Page page{.nodes = {{"box", {.href = "old", .form = form}}}};
        wire_page_endpoints(forms_url, page);
        EXPECT_EQ(page.nodes.at("box").href, href) << form;
    }
}

TEST(Endpoints, DeriveFromTheFormsAddress) {
    Site site{.forms_url = "https://h/api/form/cafe", .publish = "team/cafe"};
    EXPECT_EQ(site_api_url(site, "order"), "https://h/api/order/cafe");
    // Only a file named exactly index.html is shortened to its folder, so "my-index.html" keeps
    // its name.
    EXPECT_EQ(published_page_url(site, "index.html"), "https://h/sites/team/cafe/");
    EXPECT_EQ(published_page_url(site, "fa/index.html"), "https://h/sites/team/cafe/fa/");
    EXPECT_EQ(published_page_url(site, "my-index.html"), "https://h/sites/team/cafe/my-index.html");

    // This address lacks the "/api/form/" part, so nothing can be derived from it, and just the
    // home page still has an address, from home_url.
    site.forms_url = "https://elsewhere/post";
    site.home_url = "https://h/";
    EXPECT_EQ(site_api_url(site, "order"), "");
    EXPECT_EQ(published_page_url(site, "about.html"), "");
    EXPECT_EQ(published_page_url(site, "index.html"), "https://h/");
}

}  // namespace
}  // namespace quenro
