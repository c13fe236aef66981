#pragma once

#include "site/site.h"

namespace quenro::gallery {

// Frontend Summit, a two-day conference: the shell and the home page.
Site build_event_site();

// Appends the "speakers" with their page, FAQ and Register, and points the header at them.
void add_event_pages(Site& site);

}  // namespace quenro::gallery
