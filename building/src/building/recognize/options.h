#pragma once

#include <cstddef>

namespace quenro::building {

// What counts as a wall or an opening, in millimetres. (100, 300, 500, 2500, 2800) suits a home.
struct RecognizeOptions {
    double min_thickness;
    double max_thickness;
    double min_opening;  // narrower gaps in a wall are closed
    double max_opening;  // wider gaps end the wall
    double storey_height;
};

// Recognition's stages compare their inputs pairwise. Each stops after this many comparisons and keeps what it has
// found; a plan of ten thousand walls stays below it.
constexpr std::size_t max_comparisons = 200'000'000;

}  // namespace quenro::building
