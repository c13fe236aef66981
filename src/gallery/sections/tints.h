#pragma once

// The picture colours that several starters share: a dark shape on a pale gradient of the same hue.

#include <array>
#include <cstddef>
#include <cstdint>

#include "gallery/placeholder_picture.h"

namespace quenro::gallery::tints {

inline constexpr PictureColors amber{.from = "#fde68a", .to = "#fcd34d", .shape = "#92400e"};
inline constexpr PictureColors blue{.from = "#bfdbfe", .to = "#93c5fd", .shape = "#1e3a8a"};
inline constexpr PictureColors emerald{.from = "#a7f3d0", .to = "#6ee7b7", .shape = "#065f46"};
inline constexpr PictureColors green{.from = "#bbf7d0", .to = "#86efac", .shape = "#166534"};
inline constexpr PictureColors indigo{.from = "#c7d2fe", .to = "#a5b4fc", .shape = "#3730a3"};
inline constexpr PictureColors lavender{.from = "#e0e7ff", .to = "#c7d2fe", .shape = "#3730a3"};
inline constexpr PictureColors lime{.from = "#d9f99d", .to = "#bef264", .shape = "#3f6212"};
inline constexpr PictureColors orange{.from = "#fed7aa", .to = "#fdba74", .shape = "#9a3412"};
inline constexpr PictureColors pink{.from = "#fbcfe8", .to = "#f9a8d4", .shape = "#9d174d"};
inline constexpr PictureColors red{.from = "#fecaca", .to = "#fca5a5", .shape = "#991b1b"};
inline constexpr PictureColors rose{.from = "#fecdd3", .to = "#fda4af", .shape = "#9f1239"};
inline constexpr PictureColors violet{.from = "#ddd6fe", .to = "#c4b5fd", .shape = "#5b21b6"};

}  // namespace quenro::gallery::tints

namespace quenro::gallery {

// The six tints that go well side by side, in the order in which a row of pictures takes them.
enum class Tint : std::uint8_t { Amber, Green, Blue, Pink, Violet, Orange };

// The colours of `tint`, or of the tint that comes `steps` after it, starting over after the last.
constexpr PictureColors tint_colors(Tint tint, std::size_t steps = 0) {
    constexpr std::array cycle{tints::amber, tints::green, tints::blue, tints::pink, tints::violet, tints::orange};
    return cycle.at((static_cast<std::size_t>(tint) + steps) % cycle.size());
}

}  // namespace quenro::gallery
