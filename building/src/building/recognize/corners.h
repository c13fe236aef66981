#pragma once

#include <span>

#include "building/model.h"

namespace quenro::building {

// Two faces run side by side only up to the inside of a corner. This lengthens each wall, in order, to the far face of
// the walls that cross it near an end. Openings keep their place on the plan.
void close_corners(std::span<Wall> walls);

}  // namespace quenro::building
