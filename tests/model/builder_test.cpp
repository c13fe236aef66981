/*
 * Builds pages through node handles and compares the nodes, layouts and styles that result. The
 * layout calls can be chained, as each works on the handle's own node and hands the handle on. The
 * last test compares the two forms of the template layout by stripping the addresses from one.
 */
#include "model/builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/template_layout.h"
#include "support/pages.h"

namespace quenro {
namespace {

TEST(Builder, AddsBareNodesWhoseHandlesOutliveLaterOnes) {
    Page page = template_page("Home");
    const auto box = root_node(page).add_box("box");
    // Adding a hundred nodes makes the page's storage grow, and the handle taken before that must
    // still reach its box.
    for (int count = 0; count < 100; ++count) box.add_text("line", "words");

    EXPECT_EQ(box->layout, Layout{});
    EXPECT_EQ(box.row(4).column(6)->layout, (Layout{.direction = "column", .gap = 6}));
    // Two padding values are spread as {1, 2, 1, 2}, and the later switch to a grid keeps them.
    EXPECT_EQ(box.row(4).set_padding(1, 2).grid(3, 16)->layout,
              (Layout{.direction = "grid", .gap = 16, .padding = {1, 2, 1, 2}, .align = "center", .columns = 3}));
    EXPECT_EQ(page.nodes.at("n2").children.size(), 100);
    EXPECT_EQ(box.add_child(Kind::Heading, "title")->level, 2);
    EXPECT_EQ(box.add_button("more", "More", ButtonLook::Secondary)->style,
              (Style{.bg = "#ffffff", .font_size = 15, .font_weight = 600, .radius = 8, .border = "1px solid $line"}));
}

TEST(Builder, MakesDataUrls) {
    // Four bytes leave one over after a group of three, hence the two padding signs.
    EXPECT_EQ(base64_encode("model/gltf-binary", "glTF"), "data:model/gltf-binary;base64,Z2xURg==");
}

TEST(TemplateLayout, DiffersBetweenItsFormsOnlyInAddresses) {
    Page linked = template_layout(LayoutLinks::Linked);
    EXPECT_EQ(outline(linked), "n1(n2(n3(n4 n5) n6(n7 n8 n9 n10) n11) n12 n13(n14 n15(n16 n17 n18)))");
    EXPECT_EQ(first_of_kind(linked, Kind::Slot)->id, "n12");

    std::vector<std::string> addresses;
    for (const auto& id : subtree_ids(linked, linked.root)) {
        // Takes each address out of the page while collecting it. What is left must equal the
        // unlinked form in every other respect.
        if (auto& href = linked.nodes.at(id).href; !href.empty()) addresses.push_back(std::exchange(href, ""));
    }
    EXPECT_THAT(addresses, testing::ElementsAre("/", "/", "/pricing", "/blog", "/sign-in"));
    EXPECT_EQ(linked, template_layout(LayoutLinks::Unlinked));
}

}  // namespace
}  // namespace quenro
