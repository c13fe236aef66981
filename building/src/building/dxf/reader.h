#pragma once

#include <string_view>

#include "building/dxf/drawing.h"

namespace quenro::building {

// Reads the lines, arcs and texts of an ASCII DXF file. It takes any bytes and never fails: what it can't read is
// skipped or takes its default, and bytes that aren't UTF-8 become U+FFFD. `decoder.h` has the limits.
DxfDrawing read_dxf(std::string_view text);

}  // namespace quenro::building
