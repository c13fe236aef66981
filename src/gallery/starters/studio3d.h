#pragma once

#include "site/site.h"

namespace quenro::gallery {

// Prism, a dark digital studio with floating shapes: the shell and the home page. `add_work_pages` completes it.
Site build_studio3d_site();

}  // namespace quenro::gallery
