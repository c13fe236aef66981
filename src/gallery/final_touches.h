#pragma once

#include "site/site.h"

namespace quenro::gallery {

// What every starter gets without asking, decided node by node from its name and look: cards lift under the pointer
// and slide in, headings fade in, forms get the name that their entries are stored under, and white inputs stay
// readable in a dark theme.
void add_final_touches(Site& site);

}  // namespace quenro::gallery
