#pragma once

#include "site/site.h"

namespace quenro::gallery {

// A product designer's personal site: the shell and the home page. `add_work_pages` completes it.
Site build_portfolio_site();

}  // namespace quenro::gallery
