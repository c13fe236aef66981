#pragma once

// Style values that all starters share.

#include <string_view>

namespace quenro::gallery {

// The radius that makes a pill or a circle.
inline constexpr float pill_radius = 999;

// The border of cards and plain buttons.
inline constexpr std::string_view thin_border = "1px solid $line";

// The `bg` of a band that shows the page behind it.
inline constexpr std::string_view no_bg;

}  // namespace quenro::gallery
