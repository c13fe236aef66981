#pragma once

#include <string>

#include "building/model.h"

namespace quenro::building {

// Draws `building` as an ASCII DXF plan in millimetres, on layers that recognition understands. All floors are drawn
// at the same place, each with a fixed 10 m dimension line. Passages are drawn as doors, walls without length are left
// out, and line breaks in room names become spaces.
std::string write_sample_dxf(const Building& building);

}  // namespace quenro::building
