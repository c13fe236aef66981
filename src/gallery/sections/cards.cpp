/*
 * Builds cards and the small pieces inside them, such as pictures, prices and search boxes. Panels
 * and outlined cards are the two base surfaces, and the feature and passage cards fill them with
 * texts. Names of inner nodes are derived from the name passed in, so renaming a card renames its
 * parts as well.
 */
#include "gallery/sections/cards.h"

#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "gallery/sections/looks.h"
#include "gallery/sections/texts.h"
#include "model/names.h"

namespace quenro::gallery {

NodeBuilder add_panel(NodeBuilder parent, std::string_view name, float gap, float padding) {
    return parent.add_box(name).column(gap).set_padding(padding).set_bg("$surface").set_radius(18);
}

NodeBuilder add_outlined_card(NodeBuilder parent, std::string_view name, std::string_view component) {
    const auto card = parent.add_box(name).column(12).set_padding(28, 26).set_component(component);
    return card.set_bg("$surface").set_radius(16).set_border(thin_border);
}

NodeBuilder add_feature_card(NodeBuilder parent, std::string_view name, const Feature& feature, FeatureSizes sizes) {
    // A string, because a string_view can't be joined to a literal with "+". The stem "why" gives
    // "why card", "why icon", "why title" and "why text".
    const std::string stem(name);
    const auto card = add_outlined_card(parent, stem + " card", component_name(stem + " card"));
    card.add_icon(stem + " icon", feature.icon).set_font_size(sizes.icon);
    add_card_title(card, stem + " title", feature.title, sizes.title);
    add_muted_text(card, stem + " text", feature.text, 15);
    return card;
}

void add_passage_cards(NodeBuilder grid, std::string_view name, std::span<const Passage> passages, TitleFont font) {
    const std::string stem(name);
    for (const Passage& passage : passages) {
        // Replaces the panel's own "$surface" background, so that the cards stand out on a band of
        // that colour.
        const auto card = add_panel(grid, name, 8, 22).set_bg("$bg");
        add_card_title(card, stem + " title", passage.title, font.size).set_font_weight(font.weight);
        add_muted_text(card, stem + " words", passage.text, 15);
    }
}

NodeBuilder add_card_picture(NodeBuilder card, std::string_view name, std::string_view height, float radius) {
    return card.add_image(name, "fill", height).set_radius(radius);
}

void price_line(NodeBuilder parent, float size) {
    // The old price is a fifth smaller, rounded to a whole size: 20 gives 16, and 18 gives 14.4
    // and so 14.
    const float was_size = std::round(size * 0.8F);

    const auto line = parent.add_box("price line").row(8);
    // The braces are stored as they stand, since nothing is formatted here; the "$" before them is
    // plain text.
    line.add_text("price", "${{price}}").set_font(size, 700).set_color("$ink");
    line.add_text("was price", "${{was}}").set_font(was_size, 400).set_color("$muted").set_strike();
    line.add_text("saving", "{{save}}")
        .set_font(12, 800)
        .set_color("#ffffff")
        .set_bg("#dc2626")
        .set_padding(2, 8)
        .set_radius(pill_radius);
}

NodeBuilder add_search_box(NodeBuilder parent, std::string_view name, std::string_view placeholder) {
    return parent.add_input(name, placeholder).set_radius(pill_radius);
}

// The filter names the collection to search, so it must be the id which that list uses.
void add_list_search(NodeBuilder parent, std::string_view placeholder, std::string_view collection) {
    add_search_box(parent, "list search", placeholder).set_width("320px").set_filter(collection);
}

}  // namespace quenro::gallery
