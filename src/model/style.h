#pragma once

// How a node looks. In all of these records an empty text or a zero means "not set", numbers are CSS pixels,
// and a colour that begins with "$" names one of the theme's colours.

#include <array>
#include <cstdint>
#include <string>

#include "model/text_map.h"

namespace quenro {

// A theme.
struct Tokens {
    TextMap colors;  // token name to CSS colour
    std::string font;
    std::string heading_font;  // empty: headings use `font`
    TextMap dark;              // replaces entries of `colors` in a dark colour scheme

    bool operator==(const Tokens&) const = default;
};

// Top, right, bottom, left.
using Padding = std::array<float, 4>;

// How a node arranges its children.
struct Layout {
    std::string direction;  // "column", "row" or "grid"
    float gap = 0;
    Padding padding{};
    std::string align;  // "start", "center", "end", "stretch", "between" or "around"
    std::string justify;
    bool wrap = false;
    std::uint32_t columns = 0;

    bool operator==(const Layout&) const = default;
};

struct Style {
    std::string width;  // a CSS length, or "fill"
    std::string height;
    std::string max_width;
    std::string bg;  // a colour or a CSS gradient
    std::string color;
    float font_size = 0;
    std::uint16_t font_weight = 0;
    float line_height = 0;  // a multiple of the font size
    std::string text_align;
    float radius = 0;
    std::string border;
    std::string shadow;  // "sm", "md" or "lg"
    bool center = false;
    bool sticky = false;
    bool strike = false;

    bool operator==(const Style&) const = default;
};

// The look under the pointer.
struct Hover {
    std::string bg;
    std::string color;
    std::string border;
    std::string shadow;
    bool lift = false;

    bool operator==(const Hover&) const = default;
};

// Overrides for one class of device. Values stay as the designer wrote them; the renderer interprets them.
struct Over {
    bool hide = false;
    std::string direction;
    std::string columns;
    std::string gap;
    std::string padding;
    std::string width;
    std::string height;
    std::string font_size;
    std::string text_align;
    std::string align;
    std::string justify;

    bool operator==(const Over&) const = default;
};

inline bool over_is_empty(const Over& over) {
    return over == Over{};
}

}  // namespace quenro
