/*
 * Builds the CSS rules for small screens as text, appended to one string for tablets and one for
 * phones. One path derives rules from a node's normal layout and sizes, each check adding a rule
 * of its own; the other joins a designer's overrides into a single rule. Both use the selector of
 * the node's class, so where two rules in a block set the same property, the later line wins.
 * Overrides must therefore be appended after the derived rules if they are to prevail.
 */
#include "render/responsive_css.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/number.h"
#include "base/text.h"
#include "render/css_values.h"
#include "render/element.h"

namespace quenro {
namespace {

// In pixels.
constexpr float min_wide_child = 200;
constexpr float phone_width = 360;
constexpr float max_kept_side_padding = 24;
constexpr float phone_side_padding = 20;
constexpr float phone_end_padding = 48;
constexpr float min_large_type = 30;

constexpr float phone_type_scale = 0.7F;

// The declarations come without a final semicolon, which is added here; "width: 100%" becomes a
// line with the selector and { width: 100%; }.
std::string rule_line(const Node& node, std::string_view declarations) {
    return fmt::format("  {} {{ {}; }}\n", class_selector(node_class(node)), declarations);
}

// Only boxes and images can count as wide. A maximum width makes them so whatever its value, since
// it is a sign of a block meant to grow.
bool is_wide(const Node* child) {
    if (child->kind != Kind::Box && child->kind != Kind::Image) return false;
    const Style& style = child->style;
    return style.width == "fill" || pixels_of(style.width) >= min_wide_child || !style.max_width.empty();
}

// Four columns become two on a tablet and one on a phone; two columns stay on a tablet and become
// one on a phone. The minimum of 0 lets a column become narrower than its content.
void narrow_grid(ResponsiveRules& rules, const Node& grid) {
    if (grid.layout.columns >= 3) rules.tablet += rule_line(grid, "grid-template-columns: repeat(2, minmax(0, 1fr))");
    if (grid.layout.columns >= 2) rules.phone += rule_line(grid, "grid-template-columns: minmax(0, 1fr)");
}

void stack_or_wrap_row(std::string& phone, const Page& page, const Node& row) {
    std::vector<const Node*> children;
    for (const auto& id : row.children) {
        if (const Node* child = node_by_id(page, id)) children.push_back(child);
    }

    // Rows of small things, or with a single child, keep their direction and only wrap; one wide
    // child among several is enough to stack the row.
    if (children.size() < 2 || std::ranges::none_of(children, is_wide)) {
        phone += rule_line(row, "flex-wrap: wrap");
        return;
    }
    phone += rule_line(row, "flex-direction: column; align-items: stretch");
    // In a column, flex works on the height, so a share of the width set for the row would turn
    // into a share of the height. The reset gives each child the height of its content, and the
    // automatic width lets it stretch across.
    for (const Node* child : children) phone += rule_line(*child, "flex: 0 0 auto; width: auto; max-width: 100%");
}

void shrink_padding(std::string& phone, const Node& node) {
    const auto [top, right, bottom, left] = node.layout.padding;
    // Only the sides decide: with sides of 24 or less, even a large padding above and below stays.
    // Otherwise each length is capped and never raised, so 80 64 80 10 becomes 48 20 48 10.
    if (right <= max_kept_side_padding && left <= max_kept_side_padding) return;

    const auto end = [](float length) { return css_px(std::min(length, phone_end_padding)); };
    const auto side = [](float length) { return css_px(std::min(length, phone_side_padding)); };
    phone += rule_line(node, fmt::format("padding: {} {} {} {}", end(top), side(right), end(bottom), side(left)));
}

using DeclarationTexts = std::vector<std::string>;

void add_direction(DeclarationTexts& list, const std::string& direction) {
    if (direction == "grid") {
        list.emplace_back("display: grid");
    } else if (direction == "row" || direction == "column") {
        list.push_back("display: flex; flex-direction: " + direction);
    }
}

void add_length(DeclarationTexts& list, std::string_view property, std::string_view length) {
    if (!is_blank(length)) list.push_back(fmt::format("{}: {}", property, px_text(length)));
}

void add_padding(DeclarationTexts& list, std::string_view padding) {
    if (is_blank(padding)) return;

    std::vector<std::string> sides;
    for (const auto side : split_any(padding, " ,")) sides.push_back(px_text(side));
    list.push_back("padding: " + join(sides, " "));
}

void add_size(DeclarationTexts& list, std::string_view property, std::string_view size) {
    if (trim(size) == "fill") {
        // Without "flex: none" a flex parent could still grow or shrink the node away from its
        // full size.
        list.push_back(fmt::format("{}: 100%; flex: none", property));
    } else {
        add_length(list, property, size);
    }
}

void add_keyword(DeclarationTexts& list, std::string_view property, std::string_view keyword) {
    if (!keyword.empty()) list.push_back(fmt::format("{}: {}", property, keyword));
}

}  // namespace

void auto_responsive_rules(ResponsiveRules& rules, const Page& page, const Node& node) {
    if (node.layout.direction == "grid") narrow_grid(rules, node);
    if (node.layout.direction == "row") stack_or_wrap_row(rules.phone, page, node);
    // A width of exactly 360 is kept.
    if (pixels_of(node.style.width) > phone_width) rules.phone += rule_line(node, "width: 100%");
    shrink_padding(rules.phone, node);
    // Type of 30 pixels becomes 21 and of 48 becomes 34, rounded from 33.6; 29 stays as it is.
    if (node.style.font_size >= min_large_type) {
        rules.phone += rule_line(node, "font-size: " + css_px(std::round(node.style.font_size * phone_type_scale)));
    }
}

std::string override_rule(const Node& node, const Over& over) {
    DeclarationTexts list;
    // A direction can add "display: flex" further on in the same rule, and the later declaration
    // would win and show the node again if this one weren't marked important.
    if (over.hide) list.emplace_back("display: none !important");
    add_direction(list, over.direction);
    // Columns that don't read as a whole number are left out, and the rest of the override still
    // applies.
    if (const auto columns = parse_integer<std::uint32_t>(trim(over.columns))) {
        list.push_back("grid-template-columns: " + equal_columns(*columns));
    }
    add_length(list, "gap", over.gap);
    add_padding(list, over.padding);
    add_size(list, "width", over.width);
    add_size(list, "height", over.height);
    add_length(list, "font-size", over.font_size);
    add_keyword(list, "text-align", over.text_align);
    add_keyword(list, "align-items", over_align_keyword(over.align));
    add_keyword(list, "justify-content", over_align_keyword(over.justify));

    return list.empty() ? std::string() : rule_line(node, join(list, "; "));
}

void write_override_rules(ResponsiveRules& rules, const Node& node) {
    if (!over_is_empty(*node.tablet)) rules.tablet += override_rule(node, *node.tablet);
    if (!over_is_empty(*node.phone)) rules.phone += override_rule(node, *node.phone);
}

}  // namespace quenro
