#pragma once

#include "model/builder.h"

namespace quenro::gallery::marketing {

// Adds a grid of cards with the six main features, and returns it.
NodeBuilder add_main_features(NodeBuilder parent);

}  // namespace quenro::gallery::marketing
