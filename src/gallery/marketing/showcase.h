#pragma once

#include "model/builder.h"

namespace quenro::gallery::marketing {

// Adds a grid of small cards for the first three sites of the showcase.
void add_showcase_preview(NodeBuilder parent);

}  // namespace quenro::gallery::marketing
