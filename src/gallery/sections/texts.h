#pragma once

// Headings, lines and links in the theme's colours, each added as the last child of `parent`.

#include <cstdint>
#include <string_view>

#include "gallery/sections/content.h"
#include "model/builder.h"

namespace quenro::gallery {

// A page's level 1 heading in ink. The caller sets its font.
NodeBuilder add_page_title(NodeBuilder parent, std::string_view name, std::string_view text);

// The page title that opens a hero.
NodeBuilder add_hero_title(NodeBuilder parent, std::string_view text);

// A band's level 2 heading in ink. The caller sets its font.
NodeBuilder add_band_title(NodeBuilder parent, std::string_view name, std::string_view text);

// A card's level 3 heading in bold ink.
NodeBuilder add_card_title(NodeBuilder parent, std::string_view name, std::string_view text, float size);

// Secondary text.
NodeBuilder add_muted_text(NodeBuilder parent, std::string_view name, std::string_view text, float size);

// A short line in the accent colour: a category, a time, a figure.
NodeBuilder add_accent_text(NodeBuilder parent, std::string_view name, std::string_view text, float size,
                            std::uint16_t weight);

// The accented line above a title.
NodeBuilder add_eyebrow(NodeBuilder parent, std::string_view text);

// A short text in a pill on "$soft". The caller sets its font and colour.
NodeBuilder add_pill(NodeBuilder parent, std::string_view name, std::string_view text);

// The name of a repeated card's item, as a link to the page that shows it.
NodeBuilder add_title_link(NodeBuilder parent, std::string_view name, std::string_view href, float size);

// The quiet link from one item back to the list of all.
void add_back_link(NodeBuilder parent, const Link& link);

}  // namespace quenro::gallery
