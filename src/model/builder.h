#pragma once

// Pages made in code:
//
//     Page page = template_page("Menu");
//     const auto hero = root_node(page).add_box("hero").column(16).set_padding(64, 40).set_bg("$soft");
//     hero.add_heading("hero title", "Skip the line.", 1).set_color("$ink").set_font(52, 800);
//     hero.add_button("order", "Order now", ButtonLook::Primary).set_href("#menu");
//     return finish_page(std::move(page));

#include <cstdint>
#include <string>
#include <string_view>

#include "model/node.h"
#include "model/page.h"

namespace quenro {

enum class ButtonLook : std::uint8_t { Primary, Secondary };

// A handle on one node of a page under construction; pass it by value. It stays valid while nodes are added, until
// the page is moved or finished. Adders return the new last child, setters the node itself, and `->` reaches
// every field.
class NodeBuilder {
public:
    // An id that is not in the page is a mistake in the building code, and stops the program.
    NodeBuilder(Page& page, std::string_view id);

    Node& operator*() const { return *node_; }
    Node* operator->() const { return node_; }
    Page& page() const { return *page_; }
    const std::string& node_id() const { return node_->id; }

    // A bare node: unlike `add_node` this applies no defaults, but for a heading's level 2.
    NodeBuilder add_child(Kind kind, std::string_view name, std::string_view text = {}) const;
    NodeBuilder add_box(std::string_view name) const;
    NodeBuilder add_text(std::string_view name, std::string_view text) const;
    NodeBuilder add_heading(std::string_view name, std::string_view text, std::uint8_t level) const;
    NodeBuilder add_icon(std::string_view name, std::string_view symbol) const;
    NodeBuilder add_link(std::string_view name, std::string_view text) const;
    NodeBuilder add_image(std::string_view name, std::string_view width, std::string_view height) const;
    // These two come styled in the theme's colours.
    NodeBuilder add_input(std::string_view name, std::string_view placeholder) const;
    NodeBuilder add_button(std::string_view name, std::string_view text, ButtonLook look) const;

    // Layout
    NodeBuilder column(float gap) const;  // clears `align`
    NodeBuilder row(float gap) const;     // sets `align` to "center"
    NodeBuilder grid(std::uint32_t columns, float gap) const;
    NodeBuilder set_gap(float gap) const;
    NodeBuilder set_padding(float all) const;
    NodeBuilder set_padding(float vertical, float horizontal) const;
    NodeBuilder set_padding(float top, float right, float bottom, float left) const;
    NodeBuilder set_align(std::string_view align) const;
    NodeBuilder set_justify(std::string_view justify) const;
    NodeBuilder set_wrap() const;

    // Style
    NodeBuilder set_width(std::string_view width) const;
    NodeBuilder set_height(std::string_view height) const;
    NodeBuilder set_max_width(std::string_view max_width) const;
    NodeBuilder set_bg(std::string_view bg) const;
    NodeBuilder set_color(std::string_view color) const;
    NodeBuilder set_font(float size, std::uint16_t weight) const;
    NodeBuilder set_font_size(float size) const;
    NodeBuilder set_font_weight(std::uint16_t weight) const;
    NodeBuilder set_line_height(float line_height) const;
    NodeBuilder set_text_align(std::string_view text_align) const;
    NodeBuilder set_radius(float radius) const;
    NodeBuilder set_border(std::string_view border) const;
    NodeBuilder set_shadow(std::string_view shadow) const;
    NodeBuilder set_center() const;
    NodeBuilder set_sticky() const;
    NodeBuilder set_strike() const;

    // Whole records, replacing what was there
    NodeBuilder set_phone(Over phone) const;
    NodeBuilder set_scene(Scene3d scene) const;

    // Content and behaviour
    NodeBuilder set_src(std::string_view src) const;
    NodeBuilder set_href(std::string_view href) const;
    NodeBuilder set_component(std::string_view component) const;
    NodeBuilder set_form(std::string_view form) const;
    NodeBuilder set_repeat(std::string_view collection_id) const;
    NodeBuilder set_filter(std::string_view collection_id) const;
    NodeBuilder set_cart() const;
    NodeBuilder set_detail() const;

private:
    // Assigns to a field of this node.
    template <typename Target, typename Value>
    NodeBuilder set(Target& field, Value&& value) const;

    Page* page_;
    Node* node_;
};

// A new page of the standard width.
Page template_page(std::string_view name);

NodeBuilder root_node(Page& page);

// Repairs the page and hands it back: the last call of every page made in code.
Page finish_page(Page page);

// A data URL: "data:" + media type + ";base64," + the bytes.
std::string base64_encode(std::string_view media_type, std::string_view bytes);

}  // namespace quenro
