#pragma once

#include <span>
#include <variant>

#include "building/dxf/drawing.h"
#include "building/model.h"
#include "building/recognize/layer.h"

namespace quenro::building {

// A line or an arc, in millimetres, that may be part of a door or window symbol.
struct Evidence {
    LayerClass layer = LayerClass::OtherLayer;
    std::variant<DxfLine, DxfArc> shape;
};

// Turns the passages of `walls` into doors where a leaf or a swing is drawn, and into windows where lines run between
// the wall's faces.
void classify_openings(std::span<Wall> walls, std::span<const Evidence> evidence);

}  // namespace quenro::building
