/*
 * Builds small sites and pages from the shared section functions and compares their trees through
 * the short views in outline.h. `child_names` shows which parts a section has and in what order,
 * and `links_named` shows texts with their targets. Most cases leave some content out, since the
 * sections are expected to drop the matching part. Pages start from `band_page` or come whole from
 * a section function, while the shell and legal page tests need a whole site.
 */
#include <string>
#include <string_view>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/collections.h"
#include "gallery/sections/legal_pages.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/standard_pages.h"
#include "gallery/sections/tints.h"
#include "outline.h"

namespace quenro::gallery {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The labels overlap on purpose for the relabelling test: "Sale" is a nav link and the button,
// "Help" stands in the nav and the footer, and "Shop" is both a link and the brand. The site has
// no pages yet.
Site small_site() {
    const ShellContent shell{
        .brand = "Shop",
        .nav = {{.label = "Shop", .href = "/"}, {.label = "Sale"}, {.label = "Help"}},
        .button = "Sale",
        .footer_links = {"Help", "Jobs"},
    };
    return site_shell("Corner Shop", {}, shell);
}

TEST(Shell, FramesTheSlotWithHeaderAndFooter) {
    const Site site = small_site();
    EXPECT_THAT(child_names(site.layout, "page"), ElementsAre("header", "page content", "footer"));
    EXPECT_THAT(child_names(site.layout, "header"), ElementsAre("logo", "nav", "header button"));
    EXPECT_EQ(site.layout.nodes.at("s1").layout, (Layout{.direction = "column"}));
}

TEST(Shell, RelabelsEachLinkOnceByItsFirstMatch) {
    Site site = small_site();
    Page page = band_page("Home");
    // The same name and text as a link in the layout, but on a page, to show that `relabel_links`
    // leaves pages alone.
    root_node(page).add_link("nav link", "Sale");
    append_page(site, "/", std::move(page));

    // "Sale" becomes "Help" by the first row and must not go on to "FAQ" by the third, nor take
    // the second row's "Too late". "jobs" doesn't match "Jobs", so that link keeps its text and
    // stays without an address.
    relabel_links(site, {
                            {.match = "Sale", .text = "Help", .href = "/help"},
                            {.match = "Sale", .text = "Too late", .href = "/late"},
                            {.match = "Help", .text = "FAQ", .href = "/faq"},
                            {.match = "Shop", .text = "Store", .href = "/store"},
                            {.match = "jobs", .text = "Wrong case", .href = "/jobs"},
                        });

    EXPECT_EQ(links_named(site.layout, "nav link"), "Store > /store, Help > /help, FAQ > /faq");
    EXPECT_EQ(links_named(site.layout, "header button"), "Help > /help");
    EXPECT_EQ(links_named(site.layout, "footer link"), "FAQ > /faq, Jobs");
    // The brand has the text "Shop" too but isn't renamed.
    EXPECT_EQ(links_named(site.layout, "brand"), "Shop");
    EXPECT_EQ(links_named(site.pages[0].page, "nav link"), "Sale");
}

TEST(Bands, LeaveOutWhatHasNoText) {
    Page page = band_page("Home");
    const auto section = add_section(root_node(page), "hero", no_bg, 40);
    section_heading(section, {.title = "Only a title"}, Alignment::Left);
    // The second button has an address but no label, and the label decides: only "primary button"
    // is expected.
    hero_buttons(hero_copy(section, {.title = "Only a title"}, 60), {.label = "Go"}, {.href = "/unlabelled"});

    EXPECT_THAT(child_names(page, "hero inner"), ElementsAre("section heading", "hero copy"));
    EXPECT_THAT(child_names(page, "section heading"), ElementsAre("section title"));
    EXPECT_THAT(child_names(page, "buttons"), ElementsAre("primary button"));
    // But a hero keeps its eyebrow, for the designer to fill in.
    EXPECT_THAT(child_names(page, "hero copy"), ElementsAre("eyebrow", "hero title", "hero text", "buttons"));
}

TEST(PriceLine, ShowsTheFormerPriceInWholePixels) {
    // All three pairs fit four fifths of the size, rounded to the nearest pixel: 12.8 gives 13,
    // 13.6 gives 14 and 22.4 gives 22.
    for (const auto [size, was_size] : {std::pair{16.F, 13.F}, {17.F, 14.F}, {28.F, 22.F}}) {
        Page page = band_page("Shop");
        price_line(root_node(page), size);
        EXPECT_EQ(nodes_named(page, "was price").at(0).style.font_size, was_size);
    }
}

TEST(Collections, NumberTheirItemsAfterTheCollection) {
    const Collection dishes = item_collection(
        "dishes", "菜单", {{.name = "Soup"}, {.name = "Duck", .meta = "Mains", .colors = tints::red, .text = "Crisp."}},
        "food");

    // The second item of "dishes" has the id "d2". It is matched whole, so the price that wasn't
    // given must leave no key behind; the first item is matched by its id alone.
    const Item duck = {
        {"id", "d2"},       {"name", "Duck"}, {"meta", "Mains"}, {"image", placeholder_picture("food", tints::red)},
        {"text", "Crisp."},
    };
    EXPECT_THAT(dishes.items, ElementsAre(testing::Contains(testing::Pair("id", "d1")), duck));
}

TEST(StandardPages, NameInputsAfterTheirLabels) {
    // Names are the labels in lower case without the question mark. A label with no Latin letters
    // leaves an empty name.
    const Page page = form_section({.form = "booking form", .fields = {"Your name", "How many people?", "人数"}});
    EXPECT_THAT(child_names(page, "booking form"),
                ElementsAre("your name", "how many people", "", "send", "form note"));
}

TEST(StandardPages, AskForASearchInTheLanguageOfTheTitle) {
    const auto search_box = [](const Heading& heading) {
        return links_named(list_section({.heading = heading}), "list search");
    };
    // Only the title decides. One Chinese word in it is enough, while the accent and the symbol in
    // "Café ☕" are not, even with Chinese text above and below it.
    EXPECT_EQ(search_box({.title = "Our 菜单"}), "🔍 搜索…");
    EXPECT_EQ(search_box({.eyebrow = "菜单", .title = "Café ☕", .text = "菜单"}), "🔍 Search…");
}

TEST(StandardPages, ListCardsHaveOnlyWhatIsAskedFor) {
    EXPECT_THAT(child_names(list_section({}), "list card"), ElementsAre("list meta", "list title", "list words"));

    // `add_button` is set but empty, and the card still gets its button: being set is what counts,
    // not the text.
    const Page page = list_section({.collection = "dishes", .picture_height = "200px", .add_button = ""});
    EXPECT_THAT(child_names(page, "list card"),
                ElementsAre("list picture", "list meta", "list title", "list words", "list add"));
    EXPECT_EQ(nodes_named(page, "list card").at(0).repeat, "dishes");
    EXPECT_EQ(nodes_named(page, "list search").at(0).filter, "dishes");
    EXPECT_TRUE(nodes_named(page, "list add").at(0).cart);
}

TEST(StandardPages, StoriesHaveAColumnPerFactOrNoBand) {
    EXPECT_THAT(child_names(story_sections({}), "page"), ElementsAre("page top", "story section"));

    const Page page = story_sections({.facts = {{"3", "farms"}, {"60", "seats"}}});
    // Two facts give two columns, whereas no facts at all leave out the whole band, as above.
    EXPECT_EQ(nodes_named(page, "facts").at(0).layout.columns, 2);
}

TEST(LegalPages, NameTheShopAndItsCurrencyAndAreLinkedFromTheFooter) {
    Site site = small_site();
    // The currency must be set before the legal pages are added, since their text is written with
    // it at that point.
    site.currency = "EUR";
    add_legal_pages(site);

    EXPECT_THAT(links_named(site.pages.at(0).page, "part text"), HasSubstr("write to Corner Shop at"));
    EXPECT_THAT(links_named(site.pages.at(1).page, "part text"), HasSubstr("Prices are in EUR and"));

    EXPECT_EQ(links_named(site.layout, "footer link"), "Help, Jobs, Privacy > /privacy, Terms > /terms");
    const auto links = nodes_named(site.layout, "footer link");
    // The added links must look like those already in the footer, so the last one is compared with
    // the first.
    EXPECT_EQ(links.back().style, links.front().style);
}

TEST(LegalPages, NeedNeitherAFooterNorACurrency) {
    // This site has a layout without a footer and sets no currency. Both pages must still be
    // added, with CAD in the text, and no footer link may appear.
    Site site = new_site("Bare", default_page_width, {}, new_layout_page());
    add_legal_pages(site);

    EXPECT_THAT(links_named(site.pages.at(1).page, "part text"), HasSubstr("Prices are in CAD and"));
    EXPECT_THAT(nodes_named(site.layout, "footer link"), IsEmpty());
}

}  // namespace
}  // namespace quenro::gallery
