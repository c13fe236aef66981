/*
 * Provides the page frame and the large pieces that starters are put together from. A page is
 * created without padding, filled with bands through node builders, and then handed to
 * append_page, which finishes it and moves it into the site. Most pieces return the builder of
 * what they added, so that the caller can go on filling or styling it.
 */
#include "gallery/sections/bands.h"

#include <string>
#include <string_view>
#include <utility>

#include "gallery/sections/texts.h"

namespace quenro::gallery {
namespace {

// Keeps content off the screen's edges, since the page itself has no padding.
constexpr float band_side_padding = 48;

}  // namespace

Page band_page(std::string_view name) {
    Page page = template_page(name);
    root_node(page).set_padding(0);
    return page;
}

Page inner_page(std::string_view name, const Heading& heading, float top_pad_y) {
    Page page = band_page(name);
    page_top(root_node(page), heading, top_pad_y);
    return page;
}

void append_page(Site& site, std::string_view path, Page page) {
    // Copied before the move: the order in which a call's arguments are evaluated isn't fixed, so
    // reading page.name inside the call below could find it already moved from.
    const std::string title = page.name;
    add_site_page(site, title, path, finish_page(std::move(page)));
}

// Two nested boxes let the background span the page while the content stops at 1140px. The outer
// gap is 0 because the band holds just this column; the 40 separates the caller's pieces.
NodeBuilder add_section(NodeBuilder parent, std::string_view name, std::string_view bg, float pad_y) {
    const auto band = add_centered_band(parent, name, bg, pad_y, 0);
    return band.add_box(std::string(name) + " inner").column(40).set_max_width("1140px").set_center();
}

NodeBuilder add_centered_band(NodeBuilder parent, std::string_view name, std::string_view bg, float pad_y, float gap) {
    return parent.add_box(name).column(gap).set_align("center").set_padding(pad_y, band_side_padding).set_bg(bg);
}

void section_heading(NodeBuilder parent, const Heading& heading, Alignment alignment) {
    const auto box = parent.add_box("section heading").column(12).set_max_width("680px");
    // Stays empty for a left-aligned heading. Centring needs both settings: the box's alignment
    // places the texts, and this one places the lines within a wrapped text.
    std::string_view text_align;
    if (alignment == Alignment::Centered) {
        box.set_align("center").set_center();
        text_align = "center";
    }

    if (!heading.eyebrow.empty()) {
        add_eyebrow(box, heading.eyebrow).set_text_align(text_align);
    }
    add_band_title(box, "section title", heading.title).set_font(38, 800).set_text_align(text_align);
    if (!heading.text.empty()) {
        add_muted_text(box, "section text", heading.text, 18).set_text_align(text_align);
    }
}

void page_top(NodeBuilder parent, const Heading& heading, float pad_y) {
    section_heading(add_section(parent, "page top", "$surface", pad_y), heading, Alignment::Left);
}

// Unlike section_heading, this adds the eyebrow and the text even if they are empty, so a hero
// should supply both.
NodeBuilder hero_copy(NodeBuilder parent, const Heading& heading, float title_size) {
    const auto copy = parent.add_box("hero copy").column(22).set_width("fill");
    add_eyebrow(copy, heading.eyebrow);
    add_hero_title(copy, heading.title).set_font(title_size, 800).set_line_height(1.08F);
    add_muted_text(copy, "hero text", heading.text, 19).set_line_height(1.6F);
    return copy;
}

NodeBuilder add_scene(NodeBuilder parent, std::string_view name, std::string_view src, std::string_view width,
                      std::string_view height) {
    return parent.add_child(Kind::Scene, name).set_src(src).set_width(width).set_height(height);
}

Scene3d ornament(std::string_view color, float spin) {
    return {
        .color = std::string(color), .spin = spin, .drag = false, .follow = true, .floating = true, .shadow = false};
}

NodeBuilder add_video(NodeBuilder parent, std::string_view name, std::string_view address, std::string_view height) {
    return parent.add_child(Kind::Video, name).set_src(address).set_width("fill").set_height(height).set_radius(16);
}

}  // namespace quenro::gallery
