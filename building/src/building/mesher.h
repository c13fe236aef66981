#pragma once

#include <vector>

#include "building/mesh.h"
#include "building/model.h"

namespace quenro::building {

// Builds slabs, walls, frames, door leaves and panes out of boxes: one mesh for each material that is used, in the
// order of `Material`. The plan point (x, y) at height z, in millimetres, becomes (x, z, -y) in metres.
// Openings are clipped to their wall, and slivers are left out.
std::vector<Mesh> mesh_building(const Building& building);

}  // namespace quenro::building
