#pragma once

// Self-contained pages made from a repaired site, which is left unchanged. `index` must name one of its pages.

#include <cstddef>
#include <string_view>

#include "base/result.h"
#include "model/page.h"
#include "site/site.h"

namespace quenro {

// A copy of the layout with the page in place of its slot, named with the document's title.
Page page_in_layout(const Site& site, std::size_t index);

// The layout whose slot holds the root of every page, with endpoints wired and collections resolved.
// This and the next two fail as `resolve_page` does.
Result<Page> export_layout_page(const Site& site);

// One page ready for the HTML writer: in the layout, wired, resolved, and with its stored files inlined.
Result<Page> page_for_output(const Site& site, std::size_t index);
Result<Page> page_for_output_in(const Site& site, std::size_t index, std::string_view lang);

}  // namespace quenro
