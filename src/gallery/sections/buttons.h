#pragma once

// The starters' buttons, each added as the last child of `parent`. Those of forms are in forms.h.

#include <string_view>

#include "gallery/sections/content.h"
#include "model/builder.h"

namespace quenro::gallery {

// A primary button in the theme's "on-primary" colour, where `add_button` alone would make its text white.
NodeBuilder add_primary_button(NodeBuilder parent, std::string_view name, std::string_view label);

// A button that is only a thin border around its label, and so suits any background.
NodeBuilder add_outlined_button(NodeBuilder parent, std::string_view name, const Link& link);

// A large borderless white button for a coloured band. The caller sets the colour of its text.
NodeBuilder add_white_button(NodeBuilder parent, std::string_view name, std::string_view label);

// A full-width primary button that puts the surrounding card's item into the cart.
NodeBuilder add_cart_button(NodeBuilder parent, std::string_view name, std::string_view label);

// The outlined one of `hero_buttons`, for a row that has no other.
void add_secondary_button(NodeBuilder buttons, const Link& link);

// A row of a filled and an outlined button. A secondary button without a label is left out.
void hero_buttons(NodeBuilder parent, const Link& primary, const Link& secondary = {});

}  // namespace quenro::gallery
