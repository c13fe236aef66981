#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gallery/sections/content.h"
#include "model/builder.h"

namespace quenro::gallery {

// A hero in a rounded, tinted panel: words on the left, a picture filling the right half.
struct PanelHero {
    Heading heading;
    std::string picture;
    std::string_view picture_height = "440px";
    std::string_view bg = "$soft";
    float radius = 28;
    float gap = 18;  // between the lines of the text column
    std::uint16_t eyebrow_weight = 800;
    float title_size = 54;
    std::uint16_t title_weight = 900;
    float title_line_height = 1.05F;
    float text_size = 18;
    float text_line_height = 0;
};

// Adds a band that holds one wide, empty panel on "$soft", and returns the panel.
NodeBuilder add_hero_band(NodeBuilder parent);

// Fills the left half of that panel, and returns the text column. What the panel gets next is its right half.
NodeBuilder add_hero_words(NodeBuilder panel, const PanelHero& hero);

// Adds the hero in a band of its own and returns its text column, so that buttons can follow.
NodeBuilder add_panel_hero(NodeBuilder parent, const PanelHero& hero);

}  // namespace quenro::gallery
