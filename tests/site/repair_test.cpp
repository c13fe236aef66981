/*
 * Checks that repair_site turns a partial or contradictory site into a consistent one: pages with
 * paths, ids and prefixes of their own, whole trees, named table items, known languages and no
 * unused assets. The tests build a broken site, pass it through repaired() and look at one aspect
 * of the result. The first test covers the helpers that add a page and find a free path.
 */
#include "site/repair.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "site/paths.h"
#include "support/pages.h"

namespace quenro {
namespace {

using testing::ElementsAre;
using testing::Key;
using Texts = std::vector<std::string>;

// Also checks that repair settles at once: a second run over the result must change nothing, or a
// site would change each time it is loaded.
Site repaired(Site site) {
    repair_site(site);
    Site again = site;
    repair_site(again);
    EXPECT_EQ(again, site) << "a second repair changed the site";
    return site;
}

// Leaves the page's ids as they are, so a prefix may disagree with them.
SitePage entry_of(Page page, std::string prefix = "") {
    page.prefix = std::move(prefix);
    return {.page = std::move(page)};
}

TEST(NewPages, GetAPrefixAndAFreePath) {
    Site site = site_from_page(new_page("Menu", 900));
    EXPECT_EQ(outline(site.layout), "s1(s2)");
    EXPECT_EQ(site.pages[0].title, "Menu");

    // The order matters, as each page stays in the site and takes its path from the later ones.
    // Capitals begin a new word, so "aboutUs" meets the two pages before it and gets number 3. A
    // path without usable letters falls back to "home". "Index" gets a number because the first
    // page already takes that file.
    const std::pair<const char*, const char*> paths[] = {
        {"/About Us/", "/about-us"}, {"about-us", "/about-us-2"}, {"aboutUs", "/about-us-3"},
        {"///", "/home-2"},          {"菜单", "/home-3"},         {"Index", "/index-2"},
    };
    for (const auto& [wanted, path] : paths) {
        const auto index = add_site_page(site, "", wanted, new_page("", 900));
        EXPECT_EQ(site.pages[index].path, path);
        // The prefix counts from 1 and the index from 0, so the page at index 1 has the root p2_1.
        EXPECT_EQ(site.pages[index].page.root, fmt::format("p{}_1", index + 1));
    }

    // The last argument is the page that asks, whose own path doesn't count as taken. Page 1 keeps
    // "/about-us" and page 2 keeps its "/about-us-2".
    EXPECT_EQ(unique_path(site.pages, "/about-us", 1), "/about-us");
    EXPECT_EQ(unique_path(site.pages, "/about-us", 2), "/about-us-2");
    EXPECT_EQ(unique_path(site.pages, "/index", 0), "/index");
    // A link may point to a place within a page, but one with a query isn't matched.
    EXPECT_EQ(page_index_by_link(site, "/about-us#team"), 1);
    EXPECT_EQ(page_index_by_link(site, "/about-us?x=1"), std::nullopt);
}

TEST(RepairSite, MakesAnEmptySiteWhole) {
    const Site site = repaired({});
    ASSERT_EQ(site.pages.size(), 1);
    EXPECT_EQ(site.pages[0].title, "Home");
    EXPECT_EQ(site.pages[0].path, "/");
    EXPECT_EQ(outline(site.pages[0].page), "p1_1");
    // One root named "page" with a single child named "page content".
    EXPECT_EQ(outline(site.layout, &Node::name), "page(page content)");
    // The first page has used up the prefix p1_.
    EXPECT_EQ(site.next_page, 2);
    EXPECT_EQ(site.width, 1280);
}

TEST(RepairSite, GivesEveryPageAFileOfItsOwn) {
    // Of pages with the same path the last one keeps it. In "/x-2", "/x", "/x-2", "/x" the first
    // page becomes "/x-2-2"; the second finds "/x" and "/x-2" held by later pages and becomes
    // "/x-3". "X" equals "/x" only once it is cleaned up, so there the earlier page keeps the
    // path. "/" and "/index" would be the same file, and "/" wins.
    const std::pair<Texts, Texts> cases[] = {
        {{"/x", "/x", "/x"}, {"/x-2", "/x-3", "/x"}},  {{"/", "/"}, {"/home-2", "/"}},
        {{"/x", "X", "/x-2"}, {"/x", "/x-3", "/x-2"}}, {{"/x-2", "/x", "/x-2", "/x"}, {"/x-2-2", "/x-3", "/x-2", "/x"}},
        {{"/", "/index"}, {"/", "/index-2"}},          {{"/index", "/"}, {"/index-2", "/"}},
        {{"/index", ""}, {"/index-2", "/"}},           {{"/index", "/a"}, {"/index", "/a"}},
    };
    for (const auto& [before, after] : cases) {
        Site site;
        for (const auto& path : before) site.pages.push_back({.path = path});

        Texts paths;
        for (const auto& entry : repaired(site).pages) paths.push_back(entry.path);
        EXPECT_EQ(paths, after);
    }
}

TEST(RepairSite, MendsATreeBeforeRenumberingIt) {
    Page rootless = page_of({"a", "b"});
    // With a root that doesn't exist, nothing hangs together. Repair makes a new root and puts
    // both nodes under it instead of dropping them.
    rootless.root = "gone";
    const Site site = repaired({.pages = {entry_of(rootless), entry_of(chain_page(60, 2))}});

    // Compared by name, since the ids are new after the repair.
    EXPECT_EQ(outline(site.pages[0].page, &Node::name), "page(a b)");
    EXPECT_EQ(site.pages[1].page.nodes.size(), 60);
}

TEST(RepairSite, KeepsTheIdsOfAllPagesApart) {
    const Site site = repaired({
        .layout = page_of({"top p3_9", "p3_9"}),
        .pages =
            {
                entry_of(page_of({"p1_1 p2_7", "p2_7"}), "p1_"),
                entry_of(page_of({"top"}), "mine"),    // an id of the layout
                entry_of(page_of({"p2_7"}), "other"),  // an id of the first page
                entry_of(page_of({"x"}), "p1_"),       // the first page's prefix
                entry_of(page_of({"y"}), "s"),
                entry_of(page_of({"z"}), "free"),
            },
        .next_page = 1,  // stale: the prefixes up to "p3_" are in use
    });

    Texts roots;
    for (const auto& entry : site.pages) roots.push_back(entry.page.root);
    // p1_ to p3_ are taken, by a prefix or by ids that begin with them, so new prefixes start at
    // p4_ despite the stale counter. The four pages that clash with the layout or the first page
    // get p4_ to p7_, and the last one keeps its id.
    EXPECT_THAT(roots, ElementsAre("p1_1", "p4_1", "p5_1", "p6_1", "p7_1", "z"));
    EXPECT_EQ(site.next_page, 8);
}

TEST(RepairSite, NamesItemsWithoutTakingAnothersId) {
    // New numbers start above the count of items and skip those in use. With two items the first
    // try is i3, which the second item holds, so the first becomes i4. Of two equal ids the
    // earlier item keeps its own.
    const std::pair<Texts, Texts> cases[] = {
        {{"", "", ""}, {"i4", "i5", "i6"}},
        {{"i3", "", "i3"}, {"i3", "i4", "i5"}},
        {{"", "i3"}, {"i4", "i3"}},
    };
    for (const auto& [before, after] : cases) {
        Site site{.collections = {{.id = "a"}, {}}};
        for (const auto& id : before) site.collections[1].items.push_back({{"id", id}});
        site = repaired(site);

        Texts ids;
        for (const auto& item : site.collections[1].items) ids.push_back(item.at("id"));
        EXPECT_EQ(ids, after);
        // A table without an id is named after its place, counted from 1.
        EXPECT_EQ(site.collections[1].id, "table2");
    }
}

TEST(RepairSite, KeepsOnlyKnownLanguages) {
    const Site site = repaired({.lang = "EN", .langs = {"fa", "de", "fa", "en", "zh", "fa"}});
    EXPECT_EQ(site.lang, "en");
    // Codes are put in lower case first. "de" goes as unknown and "en" as the site's own language,
    // while a repeated "fa" stays.
    EXPECT_THAT(site.langs, ElementsAre("fa", "zh", "fa"));
}

TEST(RepairSite, DropsOutputMarkersAndFilesThatNothingUses) {
    Site site{.layout = page_of({"top", "stray"}), .pages = {entry_of(page_of({"r"}), "p1_")}, .share = "asset:share"};
    site.layout.nodes["top"] = {.src = "asset:logo", .like = "other", .data = {{"cart", "{}"}}};
    // No node has this one as a child, so it is dropped from the tree and its file goes with it.
    site.layout.nodes["stray"].src = "asset:stray";
    site.pages[0].page.nodes["r"].scene.edit().exhibits = {{.image = "asset:picture", .media = "asset:model"}};
    site.collections = {{.items = {{{"photo", "asset:item"}}}}};
    for (const char* name : {"share", "logo", "logo.png", "stray", "picture", "model", "item"}) site.assets[name] = "x";

    site = repaired(site);
    // Names must match exactly, so "logo" doesn't keep "logo.png". Any item's value counts as a
    // use, even in a table without fields.
    EXPECT_THAT(site.assets, ElementsAre(Key("item"), Key("logo"), Key("model"), Key("picture"), Key("share")));
    EXPECT_EQ(site.layout.nodes.at("top").like, "");
    EXPECT_TRUE(site.layout.nodes.at("top").data.empty());
}

}  // namespace
}  // namespace quenro
