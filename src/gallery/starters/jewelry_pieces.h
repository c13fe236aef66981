#pragma once

#include <vector>

#include "gallery/sections/collections.h"
#include "model/scene.h"

namespace quenro::gallery {

// The boutique's framed pictures and glass cases, room by room. What is in the cases is also what the shop sells,
// so each piece's price and words are written once, in its exhibit.
std::vector<Exhibit> jewelry_exhibits();

// The product in a case whose text reads "CAD 6,800. A round diamond.", pictured in its stone's colours.
// A text of one sentence gives no price.
ProductRow piece_from_exhibit(const Exhibit& exhibit);

}  // namespace quenro::gallery
