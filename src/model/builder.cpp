/*
 * Builds a page's node tree in code through light handles, each holding a pointer to the page and
 * one to a node in it. Adders end in `add_child`, which files the new node in the page's map and
 * its id in the parent's `children`; setters go through `set`, which returns the handle so that
 * calls chain. Work starts with `template_page` and `root_node` and ends with `finish_page`, after
 * which the earlier handles must not be used.
 */
#include "model/builder.h"

#include <cstdlib>
#include <utility>

#include <fmt/format.h>

#include "base/base64.h"
#include "base/log.h"

namespace quenro {

// The node is looked up once and its pointer kept. As a null result ends the program here, the
// other methods can use `node_` without a check.
NodeBuilder::NodeBuilder(Page& page, std::string_view id) : page_(&page), node_(node_by_id(page, id)) {
    if (node_) return;
    log_failure("the page \"{}\" has no node {} to build on", page.name, id);
    std::abort();
}

// The field and value types are deduced separately, so a text view can go into a field of another
// type and a record passed with `std::move` is moved in. The body stands in this file, so other
// files cannot instantiate it.
template <typename Target, typename Value>
NodeBuilder NodeBuilder::set(Target& field, Value&& value) const {
    field = std::forward<Value>(value);
    return *this;
}

NodeBuilder NodeBuilder::add_child(Kind kind, std::string_view name, std::string_view text) const {
    Node child{.id = next_node_id(*page_), .kind = kind, .name = std::string(name), .text = std::string(text)};
    if (kind == Kind::Heading) child.level = 2;

    // The id is copied into the parent's list first, and `id` refers to that copy. It therefore
    // stays readable for the map key and the returned handle, although `child` is moved from in
    // the next statement.
    const std::string& id = node_->children.emplace_back(child.id);
    page_->nodes.emplace(id, std::move(child));
    return {*page_, id};
}

NodeBuilder NodeBuilder::add_box(std::string_view name) const {
    return add_child(Kind::Box, name);
}

NodeBuilder NodeBuilder::add_text(std::string_view name, std::string_view text) const {
    return add_child(Kind::Text, name, text);
}

NodeBuilder NodeBuilder::add_heading(std::string_view name, std::string_view text, std::uint8_t level) const {
    const auto heading = add_child(Kind::Heading, name, text);
    // Replaces the level 2 that `add_child` gave. The handle is const, but `->` still yields a
    // writable node.
    heading->level = level;
    return heading;
}

NodeBuilder NodeBuilder::add_icon(std::string_view name, std::string_view symbol) const {
    return add_child(Kind::Icon, name, symbol);
}

NodeBuilder NodeBuilder::add_link(std::string_view name, std::string_view text) const {
    return add_child(Kind::Link, name, text);
}

NodeBuilder NodeBuilder::add_image(std::string_view name, std::string_view width, std::string_view height) const {
    return add_child(Kind::Image, name).set_width(width).set_height(height);
}

NodeBuilder NodeBuilder::add_input(std::string_view name, std::string_view placeholder) const {
    const auto input = add_child(Kind::Input, name, placeholder).set_padding(11, 14);
    // This replaces the whole style, so a style setter chained before it would be lost. The
    // padding set above survives because it belongs to `layout`.
    input->style = {.width = "fill", .bg = "#ffffff", .radius = 8, .border = "1px solid $line"};
    return input;
}

NodeBuilder NodeBuilder::add_button(std::string_view name, std::string_view text, ButtonLook look) const {
    const auto button = add_child(Kind::Button, name, text).set_padding(12, 20).set_radius(8).set_font(15, 600);
    // Any look but `Primary` falls through to the white, bordered button, which gets no text
    // colour of its own.
    if (look == ButtonLook::Primary) return button.set_bg("$primary").set_color("#ffffff");
    return button.set_bg("#ffffff").set_border("1px solid $line");
}

// Like `row`, this overwrites `align`, so `set_align` must come after it to have an effect.
NodeBuilder NodeBuilder::column(float gap) const {
    return set(node_->layout.direction, "column").set_gap(gap).set_align("");
}

NodeBuilder NodeBuilder::row(float gap) const {
    return set(node_->layout.direction, "row").set_gap(gap).set_align("center");
}

// Leaves `align` alone, so a node that was a `row` before keeps "center". Likewise `column` and
// `row` leave `columns` as set here.
NodeBuilder NodeBuilder::grid(std::uint32_t columns, float gap) const {
    node_->layout.columns = columns;
    return set(node_->layout.direction, "grid").set_gap(gap);
}

NodeBuilder NodeBuilder::set_padding(float all) const {
    return set_padding(all, all);
}

// Expands to the order top, right, bottom, left: (64, 40) becomes 64, 40, 64, 40.
NodeBuilder NodeBuilder::set_padding(float vertical, float horizontal) const {
    return set_padding(vertical, horizontal, vertical, horizontal);
}

NodeBuilder NodeBuilder::set_font(float size, std::uint16_t weight) const {
    return set_font_size(size).set_font_weight(weight);
}

NodeBuilder NodeBuilder::set_gap(float gap) const {
    return set(node_->layout.gap, gap);
}

NodeBuilder NodeBuilder::set_padding(float top, float right, float bottom, float left) const {
    return set(node_->layout.padding, Padding{top, right, bottom, left});
}

NodeBuilder NodeBuilder::set_align(std::string_view align) const {
    return set(node_->layout.align, align);
}

NodeBuilder NodeBuilder::set_justify(std::string_view justify) const {
    return set(node_->layout.justify, justify);
}

NodeBuilder NodeBuilder::set_wrap() const {
    return set(node_->layout.wrap, true);
}

NodeBuilder NodeBuilder::set_width(std::string_view width) const {
    return set(node_->style.width, width);
}

NodeBuilder NodeBuilder::set_height(std::string_view height) const {
    return set(node_->style.height, height);
}

NodeBuilder NodeBuilder::set_max_width(std::string_view max_width) const {
    return set(node_->style.max_width, max_width);
}

NodeBuilder NodeBuilder::set_bg(std::string_view bg) const {
    return set(node_->style.bg, bg);
}

NodeBuilder NodeBuilder::set_color(std::string_view color) const {
    return set(node_->style.color, color);
}

NodeBuilder NodeBuilder::set_font_size(float size) const {
    return set(node_->style.font_size, size);
}

NodeBuilder NodeBuilder::set_font_weight(std::uint16_t weight) const {
    return set(node_->style.font_weight, weight);
}

NodeBuilder NodeBuilder::set_line_height(float line_height) const {
    return set(node_->style.line_height, line_height);
}

NodeBuilder NodeBuilder::set_text_align(std::string_view text_align) const {
    return set(node_->style.text_align, text_align);
}

NodeBuilder NodeBuilder::set_radius(float radius) const {
    return set(node_->style.radius, radius);
}

NodeBuilder NodeBuilder::set_border(std::string_view border) const {
    return set(node_->style.border, border);
}

NodeBuilder NodeBuilder::set_shadow(std::string_view shadow) const {
    return set(node_->style.shadow, shadow);
}

NodeBuilder NodeBuilder::set_center() const {
    return set(node_->style.center, true);
}

NodeBuilder NodeBuilder::set_sticky() const {
    return set(node_->style.sticky, true);
}

NodeBuilder NodeBuilder::set_strike() const {
    return set(node_->style.strike, true);
}

NodeBuilder NodeBuilder::set_phone(Over phone) const {
    return set(node_->phone, std::move(phone));
}

NodeBuilder NodeBuilder::set_scene(Scene3d scene) const {
    return set(node_->scene, std::move(scene));
}

NodeBuilder NodeBuilder::set_src(std::string_view src) const {
    return set(node_->src, src);
}

NodeBuilder NodeBuilder::set_href(std::string_view href) const {
    return set(node_->href, href);
}

NodeBuilder NodeBuilder::set_component(std::string_view component) const {
    return set(node_->component, component);
}

NodeBuilder NodeBuilder::set_form(std::string_view form) const {
    return set(node_->form, form);
}

NodeBuilder NodeBuilder::set_repeat(std::string_view collection_id) const {
    return set(node_->repeat, collection_id);
}

NodeBuilder NodeBuilder::set_filter(std::string_view collection_id) const {
    return set(node_->filter, collection_id);
}

NodeBuilder NodeBuilder::set_cart() const {
    return set(node_->cart, true);
}

NodeBuilder NodeBuilder::set_detail() const {
    return set(node_->detail, true);
}

Page template_page(std::string_view name) {
    return new_page(name, default_page_width);
}

// The page must already hold a node under its `root` id, or the handle's constructor stops the
// program.
NodeBuilder root_node(Page& page) {
    return {page, page.root};
}

// Takes the page by value, so callers move theirs in. Returning the parameter moves it out again
// without a copy.
Page finish_page(Page page) {
    repair_page(page);
    return page;
}

// The inner call has one argument and so picks the plain encoder, not this overload. Type
// "image/png" with bytes "Man" gives "data:image/png;base64,TWFu".
std::string base64_encode(std::string_view media_type, std::string_view bytes) {
    return fmt::format("data:{};base64,{}", media_type, base64_encode(bytes));
}

}  // namespace quenro
