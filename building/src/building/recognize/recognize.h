#pragma once

#include <string_view>

#include "building/dxf/drawing.h"
#include "building/model.h"
#include "building/recognize/options.h"

namespace quenro::building {

// Reads a drawing as an architect would: two parallel lines are a wall, a gap in them is an opening, a short text names
// a room. The result has no name and one storey, which is empty when nothing is recognised. Walls come from wall
// layers or, when the drawing has none, from layers whose names say nothing.
Building recognize_building(const DxfDrawing& drawing, const RecognizeOptions& options);

// Reads and recognises an ASCII DXF floor plan. It takes any bytes and never fails.
Building import_dxf(std::string_view text, const RecognizeOptions& options);

}  // namespace quenro::building
