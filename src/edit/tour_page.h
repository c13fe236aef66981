#pragma once

#include <cstddef>

#include "base/result.h"
#include "model/page.h"
#include "site/site.h"

namespace quenro::edit {

// A page that holds one walk-through gallery, showing the pictures and 3D shapes that a visitor sees on the site's
// page at `index`. It is named after that page. Fails when there is nothing to show.
Result<Page> build_tour_page(const Site& site, std::size_t index);

}  // namespace quenro::edit
