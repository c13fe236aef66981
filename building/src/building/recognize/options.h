#pragma once

#include <cstddef>

namespace quenro::building {

// What counts as a wall or an opening, in millimetres.
struct RecognizeOptions {
    double min_thickness;
    double max_thickness;
    double min_opening;  // narrower gaps in a wall are closed
    double max_opening;  // wider gaps end the wall
    double storey_height;
};

// Limits that suit houses and flats.
constexpr RecognizeOptions home_options{
    .min_thickness = 100, .max_thickness = 300, .min_opening = 500, .max_opening = 2500, .storey_height = 2800};

// Recognition's stages compare their inputs pairwise. Each stops after this many comparisons and keeps what it has
// found; a plan of several thousand walls stays well below it.
constexpr std::size_t max_comparisons = 200'000'000;

}  // namespace quenro::building
