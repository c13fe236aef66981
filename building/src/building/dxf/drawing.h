#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "building/point.h"

// What a DXF file draws, flattened onto the x-y plane, in the drawing's own units.
namespace quenro::building {

struct DxfLine {
    Point a;
    Point b;

    bool operator==(const DxfLine&) const = default;
};

// Angles are degrees counter-clockwise from the x axis, -180 to 180. A full circle ends 360 after its start.
struct DxfArc {
    Point center;
    double radius = 0;
    double start_angle = 0;
    double end_angle = 0;
};

struct DxfText {
    std::string text;  // trimmed, valid UTF-8
    Point position;
    double height = 0;  // as written: no block reference scales it
};

using DxfShape = std::variant<DxfLine, DxfArc, DxfText>;

struct DxfItem {
    std::string layer;
    DxfShape shape;
};

struct DxfDrawing {
    std::vector<DxfItem> items;  // in file order, a block's content at the place of its reference
    std::int64_t units = 0;      // $INSUNITS; 0 when missing
};

// Millimetres in one drawing unit. Units that nobody draws a house in, miles among them, are taken as millimetres.
constexpr double dxf_unit_scale(std::int64_t units) {
    switch (units) {
        case 1: return 25.4;   // inches
        case 2: return 304.8;  // feet
        case 5: return 10;     // centimetres
        case 6: return 1000;   // metres
        default: return 1;
    }
}

}  // namespace quenro::building
