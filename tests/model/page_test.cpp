/*
 * Checks how a page's node tree is numbered, extended, listed, renumbered and repaired, and how
 * kinds and names are read from text. Pages come from page_of, where a string gives a node's id
 * and then its children's ids, the first string being the root. Trees are compared as outline
 * text, in which r(a b(c)) puts a and b under r, and c under b.
 */
#include "model/page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/names.h"
#include "support/pages.h"

namespace quenro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(NodeIds, SkipThoseInUseAndWrapAround) {
    Page page = page_of({"n1", "n2", "p_4294967295"});
    // n1 and n2 are taken, so the counter moves on to 3 and is left at 4 for the next call.
    EXPECT_EQ(next_node_id(page), "n3");
    EXPECT_EQ(page.next, 4);

    page.prefix = "p_";
    // The largest 32-bit number is taken under this prefix, so the search wraps, and it passes
    // over 0 to give p_1.
    page.next = 4294967295;
    EXPECT_EQ(next_node_id(page), "p_1");
}

TEST(AddNode, AppendsWithTheKindsDefaults) {
    Page page = new_page("Home", 1280);
    const auto heading = add_node(page, page.root, Kind::Heading, "title");
    // A node added under a missing parent is stored but listed by none, so the outline leaves it
    // out.
    const auto stray = add_node(page, "nowhere", Kind::Text, "stray");

    EXPECT_EQ(outline(page), "n1(n2)");
    EXPECT_EQ(page.nodes.at("n1").layout, (Layout{.direction = "column", .gap = 8, .padding = {12, 12, 12, 12}}));
    EXPECT_EQ(page.nodes.at(heading),
              (Node{.id = "n2", .kind = Kind::Heading, .name = "title", .text = "Heading", .level = 2}));
    EXPECT_NE(node_by_id(page, stray), nullptr);
    EXPECT_EQ(parent_of(page, stray), std::nullopt);
}

TEST(Subtree, ListsEveryListingAndEndsOnLoops) {
    const Page shared = page_of({"r b gone a", "a c", "b c", "c"});
    EXPECT_THAT(subtree_ids(shared, "r"), ElementsAre("r", "b", "c", "a", "c"));
    EXPECT_THAT(subtree_ids(shared, "gone"), IsEmpty());
    // Both a and b list c; a is the answer although r lists b first.
    EXPECT_EQ(parent_of(shared, "c"), "a");
    EXPECT_EQ(parents_of(shared).at("c"), "a");

    EXPECT_THAT(subtree_ids(page_of({"r a", "a r a b", "b"}), "r"), ElementsAre("r", "a", "b"));
}

TEST(Reprefix, NumbersInPreOrderAndDropsTheRest) {
    Page page = page_of({"s2 s3 gone s1", "s1", "s3 x", "x", "stray"});
    // New ids overlap old ones: s2 becomes s1 while the old s1 becomes s4. The names still hold
    // the old ids, which shows that no node was mixed up.
    reprefix_page(page, "s");
    EXPECT_EQ(outline(page), "s1(s2(s3) s4)");
    EXPECT_EQ(outline(page, &Node::name), "s2(s3(x) s1)");
    EXPECT_EQ(page.nodes.size(), 4);
    EXPECT_EQ(page.next, 5);

    Page shared = page_of({"r a b", "a c", "b c", "c"});
    reprefix_page(shared, "s");
    // Pre-order counts c twice, as 3 and 5; the later number stands in both lists, and s3 stays
    // unused.
    EXPECT_EQ(outline(shared), "s1(s2(s5) s4(s5))");

    shared.root = "gone";
    reprefix_page(shared, "t");
    EXPECT_EQ(shared, (Page{.next = 1, .prefix = "t"}));

    // Twelve nodes: in id order "s10" comes before "s2", and every id must still name its own node.
    Page chain = chain_page(12);
    reprefix_page(chain, "s");
    EXPECT_EQ(outline(chain), "s1(s2(s3(s4(s5(s6(s7(s8(s9(s10(s11(s12)))))))))))");
    for (const auto& [key, node] : chain.nodes) EXPECT_EQ(node.id, key);
    EXPECT_EQ(chain.nodes.at("s10").children, std::vector<std::string>{"s11"});
}

TEST(RepairPage, LeavesOneTree) {
    const struct {
        const char* name;
        Page page;
        const char* tree;
        std::size_t nodes;
    } cases[] = {
        {"the later sibling keeps a shared child", page_of({"r a b", "a c", "b c", "c"}), "r(a b(c))", 4},
        {"repeated and missing children", page_of({"r c gone c", "c"}), "r(c)", 2},
        {"loops", page_of({"r a", "a b", "b a r"}), "r(a(b))", 3},
        {"unreachable nodes", page_of({"r", "a b", "b"}), "r", 1},
        {"no nodes", Page{}, "n1", 1},
    };
    for (auto [name, page, tree, nodes] : cases) {
        SCOPED_TRACE(name);
        repair_page(page);
        EXPECT_EQ(outline(page), tree);
        EXPECT_EQ(page.nodes.size(), nodes);
        EXPECT_EQ(page.width, 1280);

        Page again = page;
        // A repaired page must pass through a second repair unchanged.
        repair_page(again);
        EXPECT_EQ(again, page);
    }
}

TEST(RepairPage, FlattensAPageWithoutItsRoot) {
    Page page = page_of({"b a", "a", "n10", "n2"});
    page.root = "gone";
    page.nodes.at("a").id = "wrong";
    repair_page(page);
    // The new root takes the free id n1 and lists the rest in id order, as text, so n10 precedes
    // n2; b loses its child a.
    EXPECT_EQ(outline(page), "n1(a b n10 n2)");
    EXPECT_EQ(page.nodes.at("n1").layout, Layout{.direction = "column"});
}

TEST(RepairPage, RaisesTheCounterPastNumberedIds) {
    // A number counts if its successor fits in 32 bits, with a plus sign or a leading zero
    // allowed. A lower one does not pull the counter back: n1 leaves it at 3.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"n12", 13}, {"n+5", 6}, {"n05", 6}, {"n1", 3},           {"x9", 3},          {"n+", 3},
        {"n-5", 3},  {"n5a", 3}, {"n", 3},   {"n99999999999", 3}, {"n4294967295", 3},
    };
    for (const auto& [id, next] : cases) {
        Page page = page_of({id});
        page.next = 3;
        repair_page(page);
        EXPECT_EQ(page.next, next) << id;
    }
}

TEST(Page, OfAnyDepthIsWalkedWithoutRecursion) {
    Page page = chain_page(30'000);
    repair_page(page);
    reprefix_page(page, "p");
    EXPECT_EQ(page_depth(page), 30'000);
}

TEST(Kinds, AreFoundByTheirExactNameOnly) {
    EXPECT_EQ(kind_from_str("video"), Kind::Video);
    EXPECT_EQ(kind_from_str("Box"), std::nullopt);
    EXPECT_EQ(kind_from_str(" box"), std::nullopt);
}

TEST(Names, BecomeSlugsAndComponentNames) {
    // Words split where a capital follows a small letter or a digit, so HTMLPage stays one word.
    // Part goes in front where a component name would start with a digit or be empty.
    const struct {
        const char* text;
        const char* slug;
        const char* component;
    } cases[] = {
        {"Hero section", "hero-section", "HeroSection"},
        {"navLink", "nav-link", "NavLink"},
        {"page2Go", "page2-go", "Page2Go"},
        {"HTMLPage", "htmlpage", "Htmlpage"},
        {"Über uns!", "ber-uns", "BerUns"},
        {"  --A_b--  ", "a-b", "AB"},
        {"3 columns", "3-columns", "Part3Columns"},
        {"***", "", "Part"},
    };
    for (const auto& [text, slug, component] : cases) {
        EXPECT_EQ(slugify(text), slug);
        EXPECT_EQ(component_name(text), component);
    }
}

}  // namespace
}  // namespace quenro
