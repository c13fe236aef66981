/*
 * Wraps the general section helpers with the sizes, weights and colours of the marketing pages, so
 * that features.cpp, home.cpp and shops.cpp share one look and a change here reaches them
 * together.
 */
#include "gallery/marketing/pieces.h"

#include "gallery/sections/bands.h"
#include "gallery/sections/texts.h"

namespace quenro::gallery::marketing {

NodeBuilder add_title(NodeBuilder card, std::string_view name, std::string_view text, float size) {
    return add_card_title(card, name, text, size).set_font_weight(800);
}

NodeBuilder add_words(NodeBuilder card, std::string_view name, std::string_view text) {
    return add_muted_text(card, name, text, 15).set_line_height(1.6F);
}

NodeBuilder add_link_button(NodeBuilder parent, std::string_view name, const Link& link) {
    return parent.add_button(name, link.label, ButtonLook::Primary).set_href(link.href);
}

// The band comes back empty; the caller has to add the buttons.
NodeBuilder add_closing_band(NodeBuilder root) {
    return add_section(root, "cta band", "$soft", 56);
}

}  // namespace quenro::gallery::marketing
