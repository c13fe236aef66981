/*
 * Adds headings, texts and links with the shared look of the starters. Colours are set as theme
 * tokens such as "$ink", not as fixed values, so the same node suits any theme. Apart from
 * `add_back_link`, the functions return the new node's builder, so a caller can chain a font, an
 * alignment or another setting onto it.
 */
#include "gallery/sections/texts.h"

#include <cstdint>
#include <string_view>

#include "gallery/sections/looks.h"

namespace quenro::gallery {

NodeBuilder add_page_title(NodeBuilder parent, std::string_view name, std::string_view text) {
    return parent.add_heading(name, text, 1).set_color("$ink");
}

// Goes through `add_page_title`, so it is the page's level 1 heading; only the node name is fixed.
NodeBuilder add_hero_title(NodeBuilder parent, std::string_view text) {
    return add_page_title(parent, "hero title", text);
}

NodeBuilder add_band_title(NodeBuilder parent, std::string_view name, std::string_view text) {
    return parent.add_heading(name, text, 2).set_color("$ink");
}

NodeBuilder add_card_title(NodeBuilder parent, std::string_view name, std::string_view text, float size) {
    return parent.add_heading(name, text, 3).set_font(size, 700).set_color("$ink");
}

NodeBuilder add_muted_text(NodeBuilder parent, std::string_view name, std::string_view text, float size) {
    return parent.add_text(name, text).set_font_size(size).set_color("$muted");
}

NodeBuilder add_accent_text(NodeBuilder parent, std::string_view name, std::string_view text, float size,
                            std::uint16_t weight) {
    return parent.add_text(name, text).set_font(size, weight).set_color("$primary");
}

NodeBuilder add_eyebrow(NodeBuilder parent, std::string_view text) {
    return add_accent_text(parent, "eyebrow", text, 14, 700);
}

NodeBuilder add_pill(NodeBuilder parent, std::string_view name, std::string_view text) {
    return parent.add_text(name, text).set_bg("$soft").set_padding(8, 16).set_radius(pill_radius);
}

// The text is a marker, so the link belongs inside a box that repeats over a collection with a
// "name" field.
NodeBuilder add_title_link(NodeBuilder parent, std::string_view name, std::string_view href, float size) {
    return parent.add_link(name, "{{name}}").set_font(size, 700).set_color("$ink").set_href(href);
}

void add_back_link(NodeBuilder parent, const Link& link) {
    parent.add_link("back", link.label).set_font_size(14).set_color("$muted").set_href(link.href);
}

}  // namespace quenro::gallery
