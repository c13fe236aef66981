#pragma once

#include <span>
#include <vector>

#include "building/dxf/drawing.h"
#include "building/interval.h"
#include "building/recognize/options.h"

namespace quenro::building {

// A solid stretch of wall. Its centre line is the points t * dir + offset * left_of(dir) for t in `extent`.
struct WallPiece {
    Point dir;  // a unit vector at 0 to 180 degrees
    double offset = 0;
    Interval extent;
    double thickness = 0;
};

// Finds the stretches along which two of `lines` (in millimetres) run parallel, a wall's thickness apart. The thinnest
// walls are taken first, and no stretch of a line is the face of two.
std::vector<WallPiece> pair_faces(std::span<const DxfLine> lines, const RecognizeOptions& options);

}  // namespace quenro::building
