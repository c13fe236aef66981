#pragma once

#include <cstddef>

#include "base/result.h"
#include "model/page.h"
#include "site/site.h"

namespace quenro {

// How far one page may grow when its repeated nodes are expanded.
inline constexpr std::size_t max_page_copies = 200'000;
inline constexpr std::size_t max_page_filled_bytes = std::size_t{256} << 20;

// Turns every repeated node of a repaired page into one copy per item of its collection, with the placeholders
// filled and the markers for the visitor script in `data`. The first item's copies keep their ids; the others name
// them in `like`. Fails past the limits above, and the page is then of no use.
Result<void> resolve_page(const Site& site, Page& page);

}  // namespace quenro
