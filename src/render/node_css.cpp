/*
 * Turns a node's layout and style into CSS declarations, and these into rules under the node's
 * class. `node_rules` is the way in for a stylesheet: it takes the list from `node_declarations`,
 * adds a transition if the node has a hover look, and writes one or two rules. The helpers only
 * append to a shared list, and in CSS the later of two declarations of a property wins, so their
 * order is part of the result. The parent's direction is needed because "fill" means something
 * else along the parent's main axis than across it.
 */
#include "render/node_css.h"

#include <cstddef>

#include <fmt/format.h>

#include "base/number.h"
#include "base/text.h"
#include "render/css_values.h"
#include "render/element.h"

namespace quenro {
namespace {

// From this radius on, a corner is written as "9999px", so that the ends stay round at any usual
// size.
constexpr float pill_radius = 999;
constexpr std::size_t usual_declaration_count = 16;

// An empty value is one that the designer hasn't set.
void add_if_set(Declarations& list, std::string_view property, std::string_view value) {
    if (!value.empty()) list.emplace_back(property, std::string(value));
}

void add_display(Declarations& list, const Node& node) {
    const Layout& layout = node.layout;
    if (layout.direction == "grid") {
        list.insert(list.end(), {{"display", "grid"}, {"grid-template-columns", equal_columns(layout.columns)}});
    } else if (layout.direction == "row" || layout.direction == "column") {
        // A button or a link with children that has no such direction of its own is centred by the
        // next branch instead.
        list.insert(list.end(), {{"display", "flex"}, {"flex-direction", layout.direction}});
    } else if (node.kind == Kind::Button || (node.kind == Kind::Link && !node.children.empty())) {
        list.insert(list.end(), {{"display", "inline-flex"}, {"align-items", "center"}, {"justify-content", "center"}});
    }
}

void add_arrangement(Declarations& list, const Layout& layout) {
    // Without a direction, the gap and both alignments are ignored, so the centring that
    // `add_display` gives a button stands.
    if (layout.direction.empty()) return;

    if (layout.gap > 0) list.emplace_back("gap", css_px(layout.gap));
    if (layout.direction == "row" && layout.wrap) list.emplace_back("flex-wrap", "wrap");
    add_if_set(list, "align-items", align_keyword(layout.align));
    add_if_set(list, "justify-content", align_keyword(layout.justify));
}

// CSS reads four values as top, right, bottom and left, two as vertical and horizontal, and one as
// all sides. So 8, 16, 8, 16 gives "8px 16px", while 8, 16, 8, 12 needs all four.
std::string shortest_padding(const Padding& padding) {
    const auto [top, right, bottom, left] = padding;
    if (top != bottom || right != left) {
        return fmt::format("{} {} {} {}", css_px(top), css_px(right), css_px(bottom), css_px(left));
    }
    return top == right ? css_px(top) : fmt::format("{} {}", css_px(top), css_px(right));
}

void add_width(Declarations& list, const std::string& width, std::string_view parent_direction) {
    const bool on_main_axis = parent_direction == "row";
    if (width == "fill" && on_main_axis) {
        // Starting from a basis of 0, siblings that fill share the row equally whatever they hold.
        // Without the minimum of 0, long content would keep an item from shrinking to its share.
        list.insert(list.end(), {{"flex", "1 1 0"}, {"min-width", "0"}});
    } else if (width == "fill") {
        list.insert(list.end(), {{"align-self", "stretch"}, {"width", "100%"}});
    } else if (!width.empty()) {
        list.emplace_back("width", width);
        // Flex items shrink by default, so a fixed width such as "240px" would give way in a
        // crowded row.
        if (on_main_axis) list.emplace_back("flex-shrink", "0");
    }
}

void add_height(Declarations& list, const std::string& height, std::string_view parent_direction) {
    const bool on_main_axis = parent_direction == "column";
    if (height == "fill" && on_main_axis) {
        // Unlike a width that fills, this starts from the content's height and never shrinks, so a
        // short column can't squeeze its content.
        list.emplace_back("flex", "1 0 auto");
    } else if (height == "fill") {
        // A minimum and not a height, so that taller content can still grow the element.
        list.insert(list.end(), {{"align-self", "stretch"}, {"min-height", "100%"}});
    } else if (!height.empty()) {
        list.emplace_back("height", height);
        if (on_main_axis) list.emplace_back("flex-shrink", "0");
    }
}

// Must run after `add_width` and `add_height`, because it overrides them. With a maximum width,
// "width: 100%" replaces a set width. For a sticky node, "flex-start" replaces their "stretch",
// since an item as tall as its parent has no room to stick.
void add_placement(Declarations& list, const Style& style) {
    if (!style.max_width.empty()) list.insert(list.end(), {{"max-width", style.max_width}, {"width", "100%"}});
    if (style.sticky) list.insert(list.end(), {{"position", "sticky"}, {"top", "0"}, {"align-self", "flex-start"}});
    if (style.center) list.insert(list.end(), {{"margin-left", "auto"}, {"margin-right", "auto"}});
}

void add_colors(Declarations& list, std::string_view background, std::string_view color) {
    const auto value = css_value(background);
    // A gradient is an image to CSS and is invalid as a background colour. The test runs on the
    // finished value, so a colour token with "gradient" in its slug counts as one too.
    add_if_set(list, value.contains("gradient") ? "background-image" : "background-color", value);
    add_if_set(list, "color", css_value(color));
}

void add_type(Declarations& list, const Style& style) {
    if (style.font_size > 0) list.emplace_back("font-size", css_px(style.font_size));
    if (style.font_weight != 0) list.emplace_back("font-weight", std::to_string(style.font_weight));
    // Written without a unit, which makes it a multiple of the font size: 1.5 at 20px gives lines
    // of 30px.
    if (style.line_height > 0) list.emplace_back("line-height", format_shortest(style.line_height));
    add_if_set(list, "text-align", style.text_align);
    if (style.strike) list.emplace_back("text-decoration", "line-through");
}

void add_outline(Declarations& list, std::string_view border, std::string_view shadow) {
    if (!border.empty()) list.emplace_back("border", css_border(border));
    // A name that isn't a preset gives an empty text, and so no shadow at all.
    add_if_set(list, "box-shadow", shadow_preset(shadow));
}

// Runs last, so what it adds beats earlier declarations. That is why a heading's defaults are
// added only where the style has 0, its sign for unset. An icon's are added in any case and
// replace a display or line height set before.
void add_kind_defaults(Declarations& list, const Node& node) {
    if (node.kind == Kind::Heading) {
        if (node.style.font_weight == 0) list.emplace_back("font-weight", "700");
        if (node.style.line_height == 0) list.emplace_back("line-height", "1.2");
    } else if (node.kind == Kind::Icon) {
        list.insert(list.end(), {{"display", "inline-flex"}, {"line-height", "1"}});
    }
}

Declarations hover_declarations(const Hover& hover) {
    // The base rules dim links and buttons under the pointer; a look of its own replaces that.
    Declarations list = {{"opacity", "1"}};
    add_colors(list, hover.bg, hover.color);
    add_outline(list, hover.border, hover.shadow);
    if (hover.lift) list.emplace_back("transform", "translateY(-4px)");
    return list;
}

void write_rule(std::string& css, std::string_view selector, const Declarations& list) {
    using namespace std::string_view_literals;
    append(css, selector, " {\n"sv);
    for (const auto& [property, value] : list) append(css, "  "sv, property, ": "sv, value, ";\n"sv);
    css += "}\n"sv;
}

}  // namespace

// An empty list is a valid result, for a node with nothing set and no defaults of its kind.
// `parent_direction` is the direction of the box around the node; any text but "row" and "column"
// makes both axes count as cross axes.
Declarations node_declarations(const Node& node, std::string_view parent_direction) {
    const Style& style = node.style;
    Declarations list;
    list.reserve(usual_declaration_count);

    add_display(list, node);
    add_arrangement(list, node.layout);
    if (node.layout.padding != Padding{}) list.emplace_back("padding", shortest_padding(node.layout.padding));
    add_width(list, style.width, parent_direction);
    add_height(list, style.height, parent_direction);
    add_placement(list, style);
    add_colors(list, style.bg, style.color);
    add_type(list, style);
    if (style.radius > 0) {
        list.emplace_back("border-radius", style.radius >= pill_radius ? "9999px" : css_px(style.radius));
    }
    add_outline(list, style.border, style.shadow);
    add_kind_defaults(list, node);
    return list;
}

void node_rules(std::string& css, const Node& node, std::string_view parent_direction) {
    auto list = node_declarations(node, parent_direction);
    // A hover that equals a default one counts as none.
    const bool has_hover_look = *node.hover != Hover{};
    if (has_hover_look) {
        // The transition belongs to the base rule, so the change is animated both when the pointer
        // arrives and when it leaves. It also means that a node with a hover look never has an
        // empty list below.
        list.emplace_back("transition",
                          "transform .2s, box-shadow .2s, background-color .2s, color .2s, border-color .2s");
    }
    if (list.empty()) return;

    // The class name may begin with a digit or hold other characters that CSS needs escaped, so it
    // goes through `class_selector`; the element itself carries it unescaped.
    const auto selector = class_selector(node_class(node));
    write_rule(css, selector, list);
    if (has_hover_look) write_rule(css, selector + ":hover", hover_declarations(*node.hover));
}

}  // namespace quenro
