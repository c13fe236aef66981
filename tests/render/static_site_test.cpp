/*
 * Exports small sites built in memory and compares the files, paths and error texts that come
 * back. The early tests look for exact pieces of HTML. The middle ones pass sites that are small
 * to hold but huge to write, and expect a refusal. The last two run the export on several threads,
 * with site_of_pages as their input. The export either returns all files at once or hands each to
 * a callback, whose failure becomes the failure of the export.
 */
#include "render/static_site.h"

#include <mutex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures.h"
#include "render/site_script.h"
#include "support/results.h"

namespace quenro {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::UnorderedElementsAreArray;

// Pages that differ, in two languages, each with a card repeated over a table with prices.
Site site_of_pages(std::size_t count) {
    // Page 0 comes with site_of and holds a lone text, so the loop starts at 1, and a count of 0
    // would still give one page.
    auto site = site_of(page_of({{.id = "p0_1", .text = "Page 0"}}));
    for (std::size_t number = 1; number < count; ++number) {
        // Ids carry the page number, as in p5_card, so no two pages here share one.
        const auto id = [&](std::string_view name) { return "p" + std::to_string(number) + "_" + std::string(name); };
        site.pages.push_back({
            .title = "Page " + std::to_string(number),
            .path = "/p" + std::to_string(number),
            .page = page_of({
                {.id = id("root"), .children = {id("card")}},
                {.id = id("card"), .children = {id("name"), id("buy")}, .repeat = "dishes", .detail = true},
                {.id = id("name"), .kind = Kind::Heading, .text = "{{name}} & {{price}}"},
                {.id = id("buy"), .kind = Kind::Button, .text = "Add", .cart = true},
            }),
        });
    }
    site.collections = {{
        .id = "dishes",
        .fields = {{.key = "name"}, {.key = "price", .kind = "price"}},
        .items = {{{"name", "Ünder Tea"}, {"price", "1234.5"}}, {{"name", "Scone"}, {"price", "3"}}},
    }};
    site.forms_url = "https://example.com/api/form/k";
    // One language besides English doubles the files: 12 pages make 24.
    site.langs = {"fa"};
    return site;
}

TEST(StaticSite, EachLanguageIsExportedOnceAndLinksToTheOthers) {
    auto site = site_of(page_of({{.id = "home"}}));
    site.pages.push_back({.path = "/about", .page = page_of({{.id = "t", .text = "Tea", .i18n = {{"fa", "چای"}}}})});
    // A translated text is not enough to get language links: the site has to list the language, as
    // it does below.
    EXPECT_THAT(file_at(must(export_static_files(site)), "about.html"), Not(HasSubstr("hreflang")));

    // fa is listed twice but exported once, so two pages in English, fa and zh make six files, the
    // English ones at the root.
    site.langs = {"fa", "zh", "fa"};
    const auto files = must(export_static_files(site));
    EXPECT_THAT(paths_of(files), ElementsAre("index.html", "about.html", "fa/index.html", "fa/about.html",
                                             "zh/index.html", "zh/about.html"));
    // From inside fa/ a link first climbs out with ../, even the one to the page itself. The
    // page's own language is marked by a background, where the English link has a text colour.
    EXPECT_THAT(file_at(files, "fa/about.html"),
                AllOf(HasSubstr(">چای<"), HasSubstr(R"(<link rel="alternate" hreflang="zh" href="../zh/about.html">)"),
                      HasSubstr(R"(<a href="../about.html" hreflang="en" style="color:#111827;)"),
                      HasSubstr(R"(<a href="../fa/about.html" hreflang="fa" style="background:#111827;)")));
}

TEST(StaticSite, AddressesLeadOutOfALanguagesFolder) {
    auto site = site_of(page_of({
        {.id = "root", .children = {"photo", "house", "admin"}},
        {.id = "photo", .kind = Kind::Image, .src = "asset:photo.jpg"},
        {.id = "house",
         .kind = Kind::Scene,
         .src = "asset:house.glb",
         .scene = Scene3d{.exhibits = {{.image = "asset:lost"}}}},
        {.id = "admin", .kind = Kind::Link, .href = "~/app"},
    }));
    // There is no entry for asset:lost, so one exhibit shows a picture the site does not hold.
    site.assets = {{"photo.jpg", "data:,photo"}, {"house.glb", "data:,house"}};
    site.langs = {"zh"};
    site.share = "asset:photo.jpg";
    site.forms_url = "https://example.com/api/form/k";
    EXPECT_THAT(file_at(must(export_static_files(site)), "index.html"),
                AllOf(HasSubstr(R"(src="images/photo.jpg")"), HasSubstr(R"(href="~/app")")));

    // The page now lives at /sites/anna/shop/zh/, four folders deep, so ~/app becomes four times
    // ../ and then app, while pictures climb one folder, out of zh/. The model is written into the
    // page as data, and the lost picture still gets a path under images/.
    site.publish = "anna/shop";
    EXPECT_THAT(
        file_at(must(export_static_files(site)), "zh/index.html"),
        AllOf(HasSubstr(R"(src="../images/photo.jpg")"), HasSubstr(R"(og:image" content="../images/photo.jpg")"),
              HasSubstr("&quot;data:,house&quot;"), HasSubstr("&quot;../images/lost&quot;"),
              HasSubstr(R"(src="../qel3d/qel3d-classic.js")"), HasSubstr(R"(href="../../../../app")"),
              HasSubstr(R"(<link rel="canonical" href="https://example.com/sites/anna/shop/zh/">)")));
}

TEST(StaticSite, OneLongTextShownManyTimesCannotTakeAllMemory) {
    for (const auto& exhibit : {Exhibit{.media = "asset:long"}, Exhibit{.color = "$long"}}) {
        // Written out each time, 1 MiB for 100,000 exhibits would be about 98 GiB, though the site
        // itself holds the text just once per table.
        const std::vector<Exhibit> exhibits(100'000, exhibit);
        auto site = site_of(page_of({{.id = "hall", .kind = Kind::Scene, .scene = Scene3d{.exhibits = exhibits}}}));
        // One value fills both tables, so the asset and the colour token find their text under the
        // same name.
        site.assets = site.tokens.colors = {{"long", std::string(1 << 20, 'a')}};
        EXPECT_THAT(error_of(export_static_files(site)), HasSubstr("a page would take more than 256 MB"));
    }
}

TEST(StaticSite, TextCountsAsItWouldBeEscaped) {
    auto site = site_of(page_of({{.id = "root"}}));
    // 24 MiB of quotes is far below the cap as it stands. As &quot; each takes six bytes, which
    // makes 144 MiB, so writing the text twice is already too much.
    site.pages[0].description = std::string(24 << 20, '"');
    EXPECT_THAT(error_of(export_static_files(site)), HasSubstr("a page would take more than 256 MB"));
}

// Each of its documents carries the site script, so a site of enough pages would pass the cap whatever they hold.
TEST(StaticSite, ASiteThatMustPassTheCapMakesNoFile) {
    auto site = site_of_pages(2);
    // Two languages make two documents a page, hence the division by 2, and the 1 makes up for
    // rounding down. With a script of 100,000 bytes this gives 10,738 pages and 21,476 documents,
    // whose scripts alone take 2,147,600,000 bytes, just over 2 GiB.
    site.pages.resize((std::size_t{2} << 30) / site_script().size() / 2 + 1, site.pages[1]);
    size_t taken = 0;
    const auto take = [&](const SiteFile&) -> Result<void> {
        ++taken;
        return {};
    };
    EXPECT_EQ(error_of(export_static_files(site, take)),
              "the pages would take more than 2 GB together; make fewer pages or languages, or a smaller layout");
    // The total has to be judged before the first file is handed over, or a caller would be left
    // with part of a site.
    EXPECT_EQ(taken, 0U);
}

TEST(StaticSite, ThreadsMakeTheSameFiles) {
    const auto site = site_of_pages(12);
    const auto alone = must(export_static_files(site));
    ASSERT_EQ(alone.size(), 24);
    // Makes sure the comparisons below are of filled cards: the search text comes from the table,
    // with Ü lowered to ü and the price as the plain 1234.5.
    ASSERT_THAT(file_at(alone, "fa/p5.html"), HasSubstr(R"(data-item="ünder tea 1234.5")"));
    EXPECT_EQ(must(export_static_files(site, 4)), alone);

    std::mutex handing;
    std::vector<SiteFile> handed;
    const auto take = [&](SiteFile file) -> Result<void> {
        // Several threads may hand over files at once, so the lock guards the vector. Their order
        // is then open, which is why the comparison ignores it.
        const std::lock_guard lock(handing);
        handed.push_back(std::move(file));
        return {};
    };
    must(export_static_files(site, take, {.count = 4, .handing = Handing::AsMade}));
    EXPECT_THAT(handed, UnorderedElementsAreArray(alone));
}

TEST(StaticSite, TheFirstFileInOrderThatFailsIsReported) {
    const auto site = site_of_pages(12);
    for (const auto handing : {Handing::InOrder, Handing::AsMade}) {
        std::mutex guard;
        std::vector<std::string> taken;
        const auto take = [&](const SiteFile& file) -> Result<void> {
            // A refused file returns before the lock and is not noted, so the list holds just what
            // was accepted.
            if (file.path == "p3.html" || file.path == "p9.html") return fail("no room for " + file.path);
            const std::lock_guard lock(guard);
            taken.push_back(file.path);
            return {};
        };
        // p9.html may be refused first when files are handed over as made, yet the error has to be
        // that of p3.html, which comes earlier in the site.
        EXPECT_EQ(error_of(export_static_files(site, take, {.count = 4, .handing = handing})), "no room for p3.html");
        // In order, nothing after the refused file may be handed over. As made, later files can
        // have been accepted already, so their list is left unchecked.
        if (handing == Handing::InOrder) EXPECT_THAT(taken, ElementsAre("index.html", "p1.html", "p2.html"));
    }
}

}  // namespace
}  // namespace quenro
