#pragma once

#include "site/site.h"

namespace quenro::gallery {

// Field & Form, a design studio in big type: the shell and the home page. `add_work_pages` completes it.
Site build_studio_site();

}  // namespace quenro::gallery
