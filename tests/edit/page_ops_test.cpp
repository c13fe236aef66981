/*
 * Checks the commands that edit one page: adding, pasting, moving, wrapping and deleting nodes,
 * and setting fields by path. Most tests start from sample_page(), run a command written as JSON
 * and compare the tree as outline() prints it, with children in brackets after their parent. A
 * successful command returns the id to select, and a refused one must leave the page exactly as it
 * was. The last test covers the copying of parts by itself.
 */
#include "edit/page_ops.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "edit/parts.h"
#include "json/reader.h"
#include "model/model_json.h"
#include "support/pages.h"
#include "support/results.h"

namespace quenro::edit {
namespace {

// r(a b(c) d), where only "r" and "b" are boxes.
Page sample_page() {
    // Each string names a node and then its children, and the first is the root.
    Page page = page_of({"r a b d", "a", "b c", "c", "d"});
    for (const char* id : {"a", "c", "d"}) page.nodes.at(id).kind = Kind::Text;
    repair_page(page);
    return page;
}

Result<Selection> run(Page& page, std::string_view op) {
    return apply_page_op(page, must(json::parse(op)));
}

TEST(PageOps, ChangeTheTree) {
    // An index past the end, or one that isn't a whole number such as 1.0, adds at the end. A text
    // node can't hold children, so adding to "a" puts the new node right after it, whatever the
    // index. In move_to the index counts places before the node is taken out: "a" sent to 2 in (a
    // b d) lands before "d", giving (b a d). Moves that go too far stop at the first or last
    // place, and a deleted node hands the selection to its parent.
    const struct {
        const char* op;
        const char* tree;
        const char* selected;
    } cases[] = {
        {R"({"op": "add", "parent": "r", "index": 0})", "r(n1 a b(c) d)", "n1"},
        {R"({"op": "add", "parent": "r", "index": 99})", "r(a b(c) d n1)", "n1"},
        {R"({"op": "add", "parent": "r", "index": 1.0})", "r(a b(c) d n1)", "n1"},
        {R"({"op": "add", "parent": "a", "index": 0})", "r(a n1 b(c) d)", "n1"},
        {R"({"op": "paste", "parent": "b", "index": 0, "part": {"root": "a", "nodes": {"a": {}}}})", "r(a b(n1 c) d)",
         "n1"},
        {R"({"op": "replace", "id": "b", "part": {"root": "x", "nodes": {"x": {}}}})", "r(a n1 d)", "n1"},
        {R"({"op": "replace", "id": "r", "part": {"root": "x", "nodes": {"x": {}}}})", "n1", "n1"},
        {R"({"op": "duplicate", "id": "b"})", "r(a b(c) n1(n2) d)", "n1"},
        {R"({"op": "delete", "id": "b"})", "r(a d)", "r"},
        {R"({"op": "wrap", "id": "b"})", "r(a n1(b(c)) d)", "n1"},
        {R"({"op": "move", "id": "a", "by": 1})", "r(b(c) a d)", "a"},
        {R"({"op": "move", "id": "b", "by": 9223372036854775807})", "r(a d b(c))", "b"},
        {R"({"op": "move", "id": "d", "by": -5})", "r(d a b(c))", "d"},
        {R"({"op": "move", "id": "r", "by": 1})", "r(a b(c) d)", "r"},
        {R"({"op": "move_to", "id": "a", "parent": "r", "index": 2})", "r(b(c) a d)", "a"},
        {R"({"op": "move_to", "id": "d", "parent": "r", "index": 0})", "r(d a b(c))", "d"},
        {R"({"op": "move_to", "id": "a", "parent": "b"})", "r(b(c a) d)", "a"},
        {R"({"op": "into", "id": "d"})", "r(a b(c d))", "d"},
        {R"({"op": "out", "id": "c"})", "r(a b c d)", "c"},
    };
    for (const auto& [op, tree, selected] : cases) {
        SCOPED_TRACE(op);
        Page page = sample_page();
        EXPECT_EQ(must(run(page, op)), selected);
        EXPECT_EQ(outline(page), tree);
        // Every node left must be reachable from the root. Deleting "b" has to take "c" along,
        // which leaves three nodes.
        EXPECT_EQ(page.nodes.size(), subtree_ids(page, page.root).size());
    }
}

TEST(PageOps, ChangeNothingWhenRefused) {
    // The order of the checks shows in the messages: moving "b" into "c" is refused as going
    // inside itself, although "c" isn't a box either. A part that is null counts as given and
    // fails as a page, while one left out is "nothing to paste". The level "2" is first turned
    // into the number 2.0, like other text put over a number, and then refused because a level
    // must be an integer.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"op": "Add"})", R"(unknown op "Add")"},
        {R"({"op": "add", "parent": "x"})", "no node x"},
        {R"({"op": "set", "id": "x"})", "no node x"},
        {R"({"op": "paste", "parent": "r"})", "nothing to paste"},
        {R"({"op": "paste", "parent": "r", "part": {"root": "x"}})", "not a copied part"},
        {R"({"op": "paste", "parent": "r", "part": null})",
         "not a copied part: invalid type: null, expected struct Page"},
        {R"({"op": "replace", "id": "a"})", "nothing to put in"},
        {R"({"op": "replace", "id": "a", "part": {}})", "not a part"},
        {R"({"op": "duplicate", "id": "r"})", "the page can't be duplicated"},
        {R"({"op": "delete", "id": "r"})", "the page itself stays"},
        {R"({"op": "wrap", "id": "r"})", "the page can't be wrapped"},
        {R"({"op": "move_to", "id": "r", "parent": "b"})", "the page itself stays where it is"},
        {R"({"op": "move_to", "id": "b", "parent": "c"})", "something can't go inside itself"},
        {R"({"op": "move_to", "id": "b", "parent": "a"})", "only boxes hold other things"},
        {R"({"op": "into", "id": "b"})", "no box above it"},
        {R"({"op": "out", "id": "a"})", "already at the top"},
        {R"({"op": "out", "id": "r"})", "no parent"},
        {R"({"op": "set", "path": "nodes.a\"", "value": 1})", R"(can't set "nodes.a\"")"},
        {R"({"op": "set", "id": "b", "path": "children", "value": []})", R"(can't set "children")"},
        {R"({"op": "set", "id": "a", "path": "data.x", "value": "1"})", "no field data.x"},
        {R"({"op": "set", "id": "a", "path": "layout.padding.top", "value": 1})", "layout.padding.top: not an object"},
        {R"({"op": "set", "id": "a", "path": "level", "value": "2"})",
         "level: invalid type: floating point `2.0`, expected u8"},
    };
    for (const auto& [op, error] : cases) {
        Page page = sample_page();
        EXPECT_EQ(error_of(run(page, op)), error);
        // Compared with a new sample, so that a change made before the refusal would show.
        EXPECT_EQ(page, sample_page()) << op;
    }
}

TEST(PageOps, RefuseWhatCouldNotBeReadAgain) {
    Page page = sample_page();
    // A chain of nested nodes this deep could be held in memory but not read back from its JSON,
    // so the paste is refused.
    const json::Object paste{{"op", "paste"}, {"parent", "r"}, {"part", page_to_value(chain_page(512))}};
    EXPECT_EQ(error_of(apply_page_op(page, paste)), "recursion limit exceeded");

    // Each dot adds a level to the path, here a million. The message starts with more than is
    // worth spelling out, so only its end is compared.
    const json::Object set{{"op", "set"}, {"path", "tokens" + std::string(1'000'000, '.')}, {"value", 1}};
    EXPECT_TRUE(error_of(apply_page_op(page, set)).ends_with(": recursion limit exceeded"));
    EXPECT_EQ(page, sample_page());
}

TEST(PageOps, AddNodesOfTheKindNamed) {
    Page page = sample_page();
    // Kinds are matched without regard to case, and one that isn't known, like "banner", makes a
    // box. The new nodes are n1 to n3, and the wrapper is n4.
    must(run(page, R"({"op": "add", "parent": "b", "kind": "HEADING"})"));
    must(run(page, R"({"op": "add", "parent": "b", "kind": "banner"})"));
    must(run(page, R"({"op": "add", "parent": "b", "kind": "icon", "name": "star"})"));
    must(run(page, R"({"op": "wrap", "id": "c"})"));

    EXPECT_EQ(outline(page, &Node::name), "r(a b(group(c) heading box star) d)");
    EXPECT_EQ(page.nodes.at("n1").level, 2);
    EXPECT_EQ(page.nodes.at("n4").layout, (Layout{.direction = "column", .gap = 8}));
}

TEST(PageOps, SetFieldsByPath) {
    Page page = sample_page();
    // Text is fitted to the field: "12px" becomes 12, and "8 16" the four sides 8, 16, 8, 16.
    // Setting hover.bg creates the hover style that wasn't there. An unknown field is ignored
    // without an error, and a set without a value clears the name.
    for (const char* op : {
             R"({"op": "set", "id": "a", "path": "style.font_size", "value": "12px"})",
             R"({"op": "set", "id": "a", "path": "layout.padding", "value": "8 16"})",
             R"({"op": "set", "id": "a", "path": "hover.bg", "value": "$soft"})",
             R"({"op": "set", "id": "a", "path": "unknown", "value": 1})",
             R"({"op": "set", "id": "a", "path": "name"})",
         }) {
        EXPECT_EQ(must(run(page, op)), "a");
    }
    // Without an id the path starts at the page itself, so no node is selected.
    EXPECT_EQ(must(run(page, R"({"op": "set", "path": "width", "value": 900})")), std::nullopt);

    Page expected = sample_page();
    expected.width = 900;
    // The node is written out whole, so that a stray change to another of its fields would fail
    // the comparison.
    expected.nodes["a"] = {
        .id = "a",
        .kind = Kind::Text,
        .layout = {.padding = {8, 16, 8, 16}},
        .style = {.font_size = 12},
        .hover = Hover{.bg = "$soft"},
    };
    EXPECT_EQ(page, expected);
}

TEST(Parts, AreCopiedOnceHoweverTheyAreLinked) {
    Page page;
    // The links hold a repeat ("a" twice), a missing node ("gone"), a loop from "a" back to "r",
    // and "c" under two parents. Each node is copied once, "c" stays with "r", and "stray" is left
    // out because nothing links to it.
    page.root = insert_part(page, page_of({"r a a gone c", "a c r b", "b", "c", "stray"}), "r");
    EXPECT_EQ(outline(page, &Node::name), "r(a(b) c)");
    EXPECT_EQ(outline(page), "n1(n2(n3) n4)");

    EXPECT_EQ(outline(extract_part(page, "n2").value()), "n2(n3)");
    EXPECT_EQ(extract_part(page, "gone"), std::nullopt);
    // The page holds n1 to n4 by now. Copying n2 with its child n3 takes n5 and n6, so the copy of
    // n4 is n7.
    EXPECT_THAT(copy_subtrees(page, page.nodes.at("n1").children), testing::ElementsAre("n5", "n7"));
}

}  // namespace
}  // namespace quenro::edit
