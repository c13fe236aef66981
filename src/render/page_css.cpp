/*
 * Builds a page's stylesheet as text by walking the node tree from its root. The theme comes
 * first, then the node rules, then the media blocks, and this order matters: between rules of
 * equal specificity the later one wins, so narrow-screen changes must follow what they change.
 * `page_css` collects the last two layers in a single walk, while `node_rules_css` and
 * `responsive_css` each walk the tree for their own layer.
 */
#include "render/page_css.h"

#include <cstddef>

#include "base/text.h"
#include "embedded/base_css.h"
#include "model/names.h"
#include "render/fill_template.h"
#include "render/node_css.h"
#include "render/responsive_css.h"

namespace quenro {
namespace {

// Passed as the parent's direction for the root, which has no parent, and for children of a node
// whose layout names no direction.
constexpr std::string_view no_direction = "flow";
constexpr std::string_view fallback_fonts = ", system-ui, sans-serif";
constexpr std::string_view system_fonts = R"(system-ui, -apple-system, "Segoe UI", Roboto, sans-serif)";

void walk_from_root(const Page& page, const NodeVisitor& visit) {
    walk_page_tree(page, page.root, no_direction, visit);
}

// An entry whose slug is `brand`, with the colour `#123456`, becomes the line `--brand: #123456;`
// inside the selector's block.
std::string color_rule(std::string_view selector, const TextMap& colors) {
    std::string rule;
    append(rule, selector, " {\n");
    for (const auto& [name, color] : colors) append(rule, "  --", slugify(name), ": ", color, ";\n");
    return rule + "}\n";
}

// Empty rules give an empty string, so callers can add the result without leaving a hollow media
// block.
std::string media_block(std::string_view condition, std::string_view rules) {
    std::string block;
    if (!rules.empty()) append(block, "@media (", condition, ") {\n", rules, "}\n");
    return block;
}

void add_responsive_rules(ResponsiveRules& automatic, ResponsiveRules& overrides, const Page& page, const Node& node) {
    auto_responsive_rules(automatic, page, node);
    write_override_rules(overrides, node);
}

// Inside each block the overrides follow all automatic rules. The phone block comes last because a
// 600px screen matches both conditions and should end up with the phone values; an 800px screen
// matches only the first.
std::string narrow_screen_css(const ResponsiveRules& automatic, const ResponsiveRules& overrides) {
    return media_block("max-width: 900px", automatic.tablet + overrides.tablet) +
           media_block("max-width: 640px", automatic.phone + overrides.phone);
}

}  // namespace

void walk_page_tree(const Page& page, std::string_view id, std::string_view parent_direction,
                    const NodeVisitor& visit) {
    const Node* node = node_by_id(page, id);
    if (node == nullptr) return;

    if (node->like.empty()) visit(*node, parent_direction);
    const std::string_view direction = node->layout.direction;
    for (const auto& child : node->children) {
        // A direction isn't inherited: children of a node without one get `no_direction`, even if
        // a node further up sets one.
        walk_page_tree(page, child, direction.empty() ? no_direction : direction, visit);
    }
}

std::string page_css(const Page& page) {
    // One walk gives both the rules and their narrow-screen changes.
    constexpr std::size_t usual_rule_bytes = 160;
    std::string rules;
    rules.reserve(usual_rule_bytes * page.nodes.size());
    ResponsiveRules automatic;
    ResponsiveRules overrides;
    walk_from_root(page, [&](const Node& node, std::string_view direction) {
        node_rules(rules, node, direction);
        add_responsive_rules(automatic, overrides, page, node);
    });
    auto css = theme_css(page);
    append(css, rules, narrow_screen_css(automatic, overrides));
    return css;
}

std::string theme_css(const Page& page) {
    const Tokens& tokens = page.tokens;
    auto css = color_rule(":root", tokens.colors);
    if (!tokens.dark.empty()) {
        // Dark colours apply in two ways: by the system's preference unless the root has the class
        // `qel-light`, or by the class `qel-dark` whatever the system prefers.
        css += media_block("prefers-color-scheme: dark", color_rule(":root:not(.qel-light)", tokens.dark));
        css += color_rule(":root.qel-dark", tokens.dark);
    }
    if (!tokens.heading_font.empty()) {
        append(css, "h1, h2, h3, h4, h5, h6 { font-family: ", tokens.heading_font, fallback_fonts, "; }\n");
    }

    auto body_fonts = tokens.font;
    // `fallback_fonts` starts with a comma, so it can only follow a named font: `Inter` gives
    // `Inter, system-ui, sans-serif`. With no font set, the full system list stands alone.
    body_fonts += tokens.font.empty() ? system_fonts : fallback_fonts;
    return css + fill_template(embedded::base_css, {{"body_fonts", body_fonts}});
}

std::string node_rules_css(const Page& page) {
    std::string css;
    walk_from_root(page, [&](const Node& node, std::string_view direction) { node_rules(css, node, direction); });
    return css;
}

std::string responsive_css(const Page& page) {
    ResponsiveRules automatic;
    ResponsiveRules overrides;
    walk_from_root(page,
                   [&](const Node& node, std::string_view) { add_responsive_rules(automatic, overrides, page, node); });
    return narrow_screen_css(automatic, overrides);
}

}  // namespace quenro
