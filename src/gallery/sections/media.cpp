/*
 * Supplies the pieces of pages that list items and show one of them. The title link and the list
 * search belong to the list, the back link to the single item, and the other pieces suit both.
 */
#include "gallery/sections/media.h"

#include <string>
#include <string_view>

#include "gallery/sections/bands.h"
#include "gallery/sections/cards.h"

namespace quenro::gallery {

NodeBuilder add_video(NodeBuilder parent, std::string_view name, std::string_view address, std::string_view height) {
    return parent.add_child(Kind::Video, name).set_src(address).set_width("fill").set_height(height).set_radius(16);
}

NodeBuilder add_kicker(NodeBuilder parent, std::string_view name, std::string_view text, float size) {
    return parent.add_text(name, text).set_font(size, 800).set_color("$primary");
}

void add_title_link(NodeBuilder card, std::string_view name, std::string_view href, float size) {
    // The braces are literal text, a placeholder for the name of the item that the card repeats
    // over. An `href` made by `item_href` carries the id of that same item.
    card.add_link(name, "{{name}}").set_font(size, 700).set_color("$ink").set_href(href);
}

void add_back_link(NodeBuilder parent, const Link& link) {
    parent.add_link("back", link.label).set_font_size(14).set_color("$muted").set_href(link.href);
}

Page page_with_top(std::string_view name, const Heading& heading, float pad_y) {
    Page page = band_page(name);
    // The top band is the first one added, so bands that the caller adds to the returned page come
    // below it. The page is returned without `finish_page`, which is left to the caller.
    section_heading(add_section(root_node(page), "page top", "$surface", pad_y), heading, Alignment::Left);
    return page;
}

void add_list_search(NodeBuilder parent, std::string_view placeholder, std::string_view collection) {
    add_search_box(parent, "list search", placeholder).set_width("320px").set_filter(collection);
}

void add_newsletter_band(NodeBuilder root, const NewsletterBand& band) {
    const std::string stem(band.name);
    const auto section = add_section(root, stem + " section", "$soft", 56);
    section_heading(section, band.heading, Alignment::Centered);

    const auto form = section.add_box(stem + " form").row(10).set_max_width("520px").set_center();
    form.set_form("newsletter");
    form.add_input("email", "Your email").set_width("fill");
    add_primary_button(form, "send", band.button);
}

}  // namespace quenro::gallery
