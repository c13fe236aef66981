#pragma once

#include <span>
#include <vector>

#include "building/model.h"
#include "building/recognize/faces.h"
#include "building/recognize/options.h"

namespace quenro::building {

// Strings pieces that lie on one line together into walls. The gaps between them become passages.
std::vector<Wall> join_pieces(std::span<const WallPiece> pieces, const RecognizeOptions& options);

}  // namespace quenro::building
