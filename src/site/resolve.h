#pragma once

#include "base/result.h"
#include "model/page.h"
#include "site/growth_budget.h"
#include "site/site.h"

namespace quenro {

// Turns every repeated node of a repaired page into one copy per item of its collection, with the placeholders
// filled and the markers for the visitor script in `data`. The first item's copies keep their ids; the others name
// them in `like`. Repeats don't nest: inside a repeated node, `repeat` is ignored.
// Fails past `max_page_copies` or `max_page_filled_bytes`, and the page is then of no use.
Result<void> resolve_page(const Site& site, Page& page);

}  // namespace quenro
