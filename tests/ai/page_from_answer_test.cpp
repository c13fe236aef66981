/*
 * Checks how a model's flat list of nodes becomes a page, and how a part of a page becomes such a
 * list again. The page tests write trees as short words and compare outlines, so order and nesting
 * show in one string. The node tests read single flat nodes and compare whole values, so a member
 * that should have been ignored shows up too.
 */
#include "ai/page_from_answer.h"

#include <gmock/gmock.h>

#include "ai/flat_node.h"
#include "ai/part_edit.h"
#include "ai/schemas.h"
#include "json/json.h"
#include "model/model_json.h"
#include "support/pages.h"
#include "support/results.h"

namespace quenro::ai {
namespace {

using json::Array;
using json::Object;

json::Value parsed(std::string_view text) {
    return must(json::parse(text));
}

// "a<r" is a node whose id and name are "a" and whose parent is "r". An id of "_" stands for a blank one.
Page page_of_links(std::string_view links) {
    Array nodes;
    for (const auto link : split_words(links)) {
        // The result is dereferenced unchecked, so each word needs its "<", even with no parent
        // after it, as in "r<".
        const auto [id, parent] = *split_first(link, "<");
        nodes.emplace_back(Object{{"id", id == "_" ? " " : id}, {"name", id}, {"parent", parent}});
    }
    return must(page_from_answer(Object{{"nodes", nodes}}));
}

TEST(PageFromAnswer, NeedsNodes) {
    // A `nodes` of the wrong type and an empty list fail with different messages.
    EXPECT_EQ(error_of(page_from_answer(Object{{"nodes", Object{}}})), "the answer has no nodes");
    EXPECT_EQ(error_of(page_from_answer(Object{{"nodes", Array{}}})), "nothing was found in the picture");
}

TEST(PageFromAnswer, MakesATreeOfAnyList) {
    // Parents may come after their children, and siblings keep the order of the list. With one
    // node whose parent is blank, that is the root and takes in nodes with unknown parents;
    // several tops get a new node, "page", around them. Loops go, with all that hangs below them.
    // Of two nodes with one id the first counts. A blank id is replaced by "#" and the position
    // from zero, repeats included: in "r< r< _<r c<#2" the node "_" is at 2, so "c" finds it.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"b<r c<b r< a<r", "r(b(c) a)"},
        {"a< b< lost<x self<self", "page(a b lost self)"},
        {"r< lost<x", "r(lost)"},
        {"a<r r<x", "r(a)"},
        {"r< a<b b<a below<a", "r"},
        {"a<b b<a", "page"},
        {"r< a<r b<r a<b c<a", "r(a(c) b)"},
        {"r< r< _<r c<#2", "r(_(c))"},
    };
    for (const auto& [links, tree] : cases) EXPECT_EQ(outline(page_of_links(links), &Node::name), tree) << links;

    // Without a projection the outline shows ids: nodes are numbered anew from n1 in list order,
    // and the added parent takes the next number, n3.
    EXPECT_EQ(outline(page_of_links("a< b<")), "n3(n1 n2)");
}

TEST(PageFromAnswer, ReadsThePageAndMovesWordsOutOfBoxes) {
    const auto page = must(page_from_answer(parsed(R"({
        "name": " ", "width": 5000, "font": " Inter ",
        "colors": [{"name": "On Primary", "value": "#000"}, {"name": "onPrimary", "value": " #fff "},
                   {"name": "茶", "value": "#111"}, {"name": "ink", "value": ""}],
        "nodes": [{"id": "r", "kind": "text", "text": "root", "direction": "row", "width": "50%"},
                  {"id": "m", "parent": "r", "text": " Our menu"},
                  {"id": "b", "parent": "m", "kind": "button", "text": "Go"}]})")));

    EXPECT_EQ(page.name, "From a screenshot");
    EXPECT_EQ(page.width, 3840);
    // Both "On Primary" and "onPrimary" become "on-primary", where the later value wins, trimmed.
    // The colour "茶" and the one with an empty value are left out.
    EXPECT_EQ(page.tokens, (Tokens{.colors = {{"on-primary", "#fff"}}, .font = "Inter"}));
    // "m" has words and a child, so it becomes a box without text, and its words move to a new
    // first child, n4. The root's words stay on it.
    EXPECT_EQ(outline(page, &Node::text), "root(( Our menu Go))");
    EXPECT_EQ(page.nodes.at("n4").kind, Kind::Text);

    // The root was given as a text in a row at half width; a page's root is made a full-width
    // column box whatever the answer says.
    const Node& root = page.nodes.at(page.root);
    EXPECT_EQ(std::tie(root.kind, root.layout.direction, root.style.width), std::tuple(Kind::Box, "column", "fill"));

    // Whole numbers are brought into range, so 0 becomes 320, but a fraction or a negative number
    // gives 1280. The list `Array{1}` shows that an entry that isn't an object still makes a page.
    for (const auto& [given, width] :
         {std::pair<json::Value, uint32_t>{0, 320}, {1440, 1440}, {1440.5, 1280}, {-1, 1280}}) {
        EXPECT_EQ(must(page_from_answer(Object{{"width", given}, {"nodes", Array{1}}})).width, width) << given;
    }
}

TEST(FlatNode, BringsMembersIntoRange) {
    // Level 258 becomes 6, not the 2 that a cut to one byte would give. A line height of 25 at
    // font size 16 is taken as pixels and becomes 25 / 16, rounded to 1.56, while 4 stays a
    // factor, and so does 24 when there is no font size to divide by. Numbers too large for a
    // float are dropped, also when only the quotient is, as with 1e30 / 1e-30. A crop skips what
    // isn't a number, then needs four that aren't negative, rounds them, and refuses a side of 3.
    const std::pair<std::string_view, Node> cases[] = {
        {R"({"kind": "slot", "level": -3, "columns": -2, "gap": "8", "wrap": 1})", {.level = 1}},
        {R"({"kind": "heading", "level": 2.9, "direction": "row"})", {.kind = Kind::Heading, .level = 2}},
        {R"({"kind": "link", "level": 258, "direction": "row"})",
         {.kind = Kind::Link, .level = 6, .layout = {.direction = "row"}}},
        {R"({"width": "auto", "height": "0px", "max_width": "0%", "font_weight": 1e9})",
         {.level = 1, .style = {.max_width = "0%", .font_weight = 65535}}},
        {R"({"font_size": 16, "line_height": 25})", {.level = 1, .style = {.font_size = 16, .line_height = 1.56F}}},
        {R"({"font_size": 16, "line_height": 4})", {.level = 1, .style = {.font_size = 16, .line_height = 4}}},
        {R"({"line_height": 24})", {.level = 1, .style = {.line_height = 24}}},
        {R"({"gap": 1e39, "radius": 1e300, "font_size": 1e39, "line_height": 1e39})", {.level = 1}},
        {R"({"font_size": 1e-30, "line_height": 1e30})", {.level = 1, .style = {.font_size = 1e-30F}}},
        {R"({"kind": "image", "crop": ["x", -0.0, 20.5, 300.4, 4]})",
         {.kind = Kind::Image, .src = "crop:0,21,300,4", .level = 1}},
        {R"({"kind": "image", "crop": [0, 0, 3, 200]})", {.kind = Kind::Image, .level = 1}},
        {R"({"kind": "image", "crop": [-1, 0, 9, 9]})", {.kind = Kind::Image, .level = 1}},
        {R"({"kind": "image", "crop": [5, 5, 100]})", {.kind = Kind::Image, .level = 1}},
        {R"({"crop": [0, 0, 9, 9]})", {.level = 1}},
    };
    for (const auto& [flat, expected] : cases) {
        const auto node = node_from_flat(parsed(flat));
        // Compared with `==` inside `EXPECT_TRUE`, so that a failure prints the node as JSON.
        EXPECT_TRUE(node == expected) << flat << " gave " << node_to_value(node);
    }
}

TEST(FlatNode, ReadsThePaddingShorthand) {
    // Values go top, right, bottom, left, and missing ones are filled in as in CSS. Words that
    // aren't usable numbers are skipped before the counting, so the last case has one value left,
    // 7, for all four sides. Five usable values give no padding.
    const std::pair<std::string_view, Padding> cases[] = {
        {"16", {16, 16, 16, 16}},
        {"12px, 24pxpx", {12, 24, 12, 24}},
        {"8 16 12", {8, 16, 12, 16}},
        {"1 -2 3.5 4", {1, -2, 3.5, 4}},
        {"1 2 3 4 5", {}},
        {"auto 1em NaN inf 1e39 7", {7, 7, 7, 7}},
    };
    for (const auto& [shorthand, padding] : cases) {
        EXPECT_EQ(node_from_flat(Object{{"padding", shorthand}}).layout.padding, padding) << shorthand;
    }
}

TEST(FlatNode, CarriesEveryMemberOfTheSchemaBothWays) {
    const auto flat = parsed(R"({
        "id": "", "parent": "p", "kind": "button", "name": "buy", "text": " Buy ", "level": 3, "component": "Buy",
        "direction": "grid", "columns": 2, "gap": 1.5, "padding": "12.5 0 0 5", "align": "end", "justify": "between",
        "wrap": true, "width": "fill", "height": "40px", "max_width": "50%", "center": true, "bg": "$primary",
        "color": "#fff", "font_size": 15.0, "font_weight": 600, "line_height": 1.25, "text_align": "right",
        "radius": 8.0, "border": "1px solid", "shadow": "sm", "crop": []})");
    // The parent is passed in because a node doesn't hold it; the rest has to survive the round
    // trip unchanged.
    EXPECT_EQ(node_to_flat(node_from_flat(flat), "p"), flat);

    // Ties the sample above to the schema: a member that becomes required there fails here until
    // the sample has it too.
    Array members;
    for (const auto& member : flat.members()) members.emplace_back(member.key);
    const auto schema = page_tree_schema();
    EXPECT_THAT(schema["properties"]["nodes"]["items"]["required"].items(),
                testing::UnorderedElementsAreArray(members));
}

TEST(PartToNodes, ListsAPartInDocumentOrder) {
    // In each string the first word is a node and the others are its children. "z" stands before
    // "a" so that document order differs from the order of names.
    Page page = page_of({"r other top", "other", "top z a", "z inner", "inner", "a"});
    page.name = "Home";
    page.width = 1280;
    const Tokens theme{.colors = {{"ink", "#000"}}, .font = "Inter"};

    const auto part = part_to_nodes(page, "top", theme);
    std::vector<std::string> links;
    for (const auto& node : part["nodes"].items())
        links.push_back(node["id"].string_or() + "<" + node["parent"].string_or());
    // The part's own top gets a blank parent, although it has one in the page, so the list can be
    // read back as a tree of its own.
    EXPECT_EQ(join(links, " "), "top< z<top inner<z a<top");
    EXPECT_EQ(part["nodes"][0]["padding"], "");

    // An unknown id isn't an error: the node list is empty, while the page's name and width and
    // the given theme are still there.
    EXPECT_EQ(json::write(part_to_nodes(page, "missing", theme)),
              R"({"colors":[{"name":"ink","value":"#000"}],"font":"Inter","name":"Home","nodes":[],"width":1280})");
}

}  // namespace
}  // namespace quenro::ai
