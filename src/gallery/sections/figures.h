#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "gallery/sections/content.h"
#include "model/builder.h"

namespace quenro::gallery {

struct FigureLook {
    std::string_view name;  // "stat" gives a "stat grid" of "Stat" components, each with a "stat label"
    std::string_view number_name;
    float number_size = 40;
    std::uint16_t number_weight = 800;
    float label_size = 16;
    float gap = 4;
    Padding padding{};
    std::string_view bg;
    float radius = 0;
};

// Key figures side by side, each a large accented number over its label.
void add_figures(NodeBuilder parent, std::span<const Fact> facts, const FigureLook& look);

}  // namespace quenro::gallery
