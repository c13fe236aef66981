#pragma once

#include "site/site.h"

namespace quenro::gallery {

// Ember Coffee, a coffee bar that takes orders ahead: the shell, the "menu" collection and the pages Menu and Visit.
Site build_cafe_site();

}  // namespace quenro::gallery
