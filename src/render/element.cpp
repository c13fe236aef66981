/*
 * Decides from a node's kind, name and fields which HTML tag, class and field name it gets. Names
 * are compared as slugs, so case and spacing in the designer's text matter little. Everything is
 * worked out from the node at each call, so equal nodes get equal answers.
 */
#include "render/element.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "model/names.h"
#include "render/css_values.h"

namespace quenro {
namespace {

constexpr float min_text_area_height = 80;

// The first text of each pair is compared with a slug and so must be written as one.
constexpr auto landmark_tags = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"nav", "nav"},
    {"menu", "nav"},
    {"navbar", "nav"},
    {"navigation", "nav"},
    {"header", "header"},
    {"footer", "footer"},
    {"main", "main"},
    {"aside", "aside"},
    {"sidebar", "aside"},
    {"article", "article"},
    {"section", "section"},
    {"hero", "section"},
});

constexpr auto heading_tags = std::to_array<std::string_view>({"h1", "h2", "h3", "h4", "h5", "h6"});

std::string_view box_tag(const Node& box) {
    // Being a form comes before the name: a form called "Footer" is still a "form".
    if (!box.form.empty()) return "form";

    const auto slug = slugify(box.name);
    for (const auto& [name, tag] : landmark_tags) {
        if (slug == name) return tag;
    }
    // Only a whole slug matches the table. "Hero section" becomes "hero-section" and is caught
    // here by its ending.
    return slug.ends_with("-section") ? "section" : "div";
}

}  // namespace

std::string_view element_tag(const Node& node) {
    switch (node.kind) {
        case Kind::Box: return box_tag(node);
        case Kind::Text: return "p";
        // Levels outside 1 to 6 are pulled to the nearest heading: 0 gives "h1" and 9 gives "h6".
        case Kind::Heading: return heading_tags[std::clamp<std::size_t>(node.level, 1, heading_tags.size()) - 1];
        case Kind::Button: return node.href.empty() ? "button" : "a";
        case Kind::Input: return "input";
        case Kind::Image: return "img";
        case Kind::Icon: return "span";
        case Kind::Link: return "a";
        case Kind::Divider: return "hr";
        case Kind::Slot: return "div";
        case Kind::Scene: return "canvas";
        case Kind::Video: return "video";
    }
    // Reaching this is undefined behaviour, so a new kind needs its own case above.
    std::unreachable();
}

// The result refers into the node and is valid only as long as the node is.
const std::string& original_id(const Node& node) {
    return node.like.empty() ? node.id : node.like;
}

std::string node_class(const Node& node) {
    auto name = slugify(node.name);
    if (!name.empty()) name += '-';
    name += original_id(node);
    return name;
}

// Inputs whose names give no slug all share the name "field".
std::string input_field_name(const Node& node) {
    const auto slug = slugify(node.name);
    return slug.empty() ? "field" : slug;
}

bool is_text_area(const Node& input) {
    // An empty optional compares as less than any number, so a height in another unit, such as
    // "50%", never makes a text area.
    return pixels_of(input.style.height) >= min_text_area_height;
}

bool is_placeholder(const Node& image) {
    return image.src.empty() || image.src.starts_with("crop:");
}

bool is_query_form(const Node& form) {
    return form.form.starts_with('@');
}

}  // namespace quenro
