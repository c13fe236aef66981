/*
 * Checks what `add_final_touches` does to a single node: its hover and animation, the name of its
 * form, and the text colour of an input. Each case goes through `touched_up`, which builds a small
 * site around the node, runs the touches and returns the node as it came out. A result left out of
 * a table's row is expected to keep its default value, so such rows show which nodes must be left
 * alone.
 */
#include "gallery/final_touches.h"

#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace quenro::gallery {
namespace {

// The node after the final touches. It is tried both in the layout and on a page.
Node touched_up(const Node& node, std::string ink = "#111827") {
    // "ink" is the site's only colour token, so a test can turn the theme dark by passing a light
    // one.
    Site site{.tokens = {.colors = {{"ink", std::move(ink)}}}, .layout = {.nodes = {{"a", node}}}};
    // The page is copied from the layout before the touches run, so the comparison below shows
    // that both were treated alike.
    site.pages.push_back({.page = site.layout});
    add_final_touches(site);

    EXPECT_TRUE(site.layout == site.pages[0].page);
    return site.layout.nodes.at("a");
}

TEST(FinalTouches, AnimatesCardsAndHeadings) {
    const Hover lifted{.shadow = "lg", .lift = true};
    // The lift needs both a component and a look, which is a background or a border, and the link
    // with both stays flat. The animation goes by the name, with case counting: "product card"
    // moves up and "Product card" doesn't. "features heading" has both signs and fades instead of
    // moving up, and an animation already set is kept.
    const struct {
        Node node;
        Hover hover;
        std::string_view animate;
    } cases[] = {
        {.node = {.name = "filled", .component = "Card", .style = {.bg = "$surface"}},
         .hover = lifted,
         .animate = "up"},
        {.node = {.name = "outlined", .component = "Card", .style = {.border = "1px solid"}},
         .hover = lifted,
         .animate = "up"},
        {.node = {.name = "no component", .style = {.bg = "$surface"}}},
        {.node = {.name = "no look", .component = "Row"}},
        {.node = {.kind = Kind::Link, .name = "no box", .component = "Item", .style = {.bg = "$surface"}}},
        {.node = {.name = "product card"}, .animate = "up"},
        {.node = {.name = "Product card"}},
        {.node = {.name = "section heading"}, .animate = "fade"},
        {.node = {.name = "features heading", .component = "Card", .style = {.bg = "$soft"}},
         .hover = lifted,
         .animate = "fade"},
        {.node = {.name = "already moving", .animate = "zoom"}, .animate = "zoom"},
    };
    for (const auto& row : cases) {
        const Node node = touched_up(row.node);
        EXPECT_TRUE(*node.hover == row.hover) << node.name;
        EXPECT_EQ(node.animate, row.animate) << node.name;
    }
}

TEST(FinalTouches, NamesEveryForm) {
    // The name before "form" becomes the form's name, even over an old one, while a form that
    // starts with "@" is kept. "platform" only ends in those letters, "form row" doesn't end in
    // the word, and a text node is no form, so all three stay without one.
    const struct {
        Node node;
        std::string_view form;
    } cases[] = {
        {.node = {.name = "contact form", .form = "old"}, .form = "contact"},
        {.node = {.name = "register card"}, .form = "registration"},
        {.node = {.name = "rsvp form"}, .form = "rsvp"},
        {.node = {.name = "search form", .form = "@/find"}, .form = "@/find"},
        {.node = {.name = "platform"}},
        {.node = {.name = "form row"}},
        {.node = {.kind = Kind::Text, .name = "about the form"}},
    };
    for (const auto& row : cases) EXPECT_EQ(touched_up(row.node).form, row.form) << row.node.name;
}

TEST(FinalTouches, KeepsTypedTextVisibleInADarkTheme) {
    // A white input with light ink would hide what is typed, so it gets a dark colour of its own.
    // Each later case changes one condition and must leave the colour as it was: dark ink, a
    // background from the theme, a colour already chosen, and a node that isn't an input.
    const Node white_input{.kind = Kind::Input, .style = {.bg = "#ffffff"}};
    const std::string light_ink = "#f5efe6";

    EXPECT_EQ(touched_up(white_input, light_ink).style.color, "#111827");
    EXPECT_EQ(touched_up(white_input, "#3b2a20").style.color, "");
    EXPECT_EQ(touched_up({.kind = Kind::Input, .style = {.bg = "$surface"}}, light_ink).style.color, "");
    EXPECT_EQ(touched_up({.kind = Kind::Input, .style = {.bg = "#ffffff", .color = "red"}}, light_ink).style.color,
              "red");
    EXPECT_EQ(touched_up({.kind = Kind::Box, .style = {.bg = "#ffffff"}}, light_ink).style.color, "");
}

}  // namespace
}  // namespace quenro::gallery
