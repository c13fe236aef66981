#pragma once

#include "site/site.h"

namespace quenro::gallery {

// Olive & Fig, a neighbourhood restaurant: the shell, the home page and the menu.
Site build_restaurant_site();

// Appends the story and booking pages, and points the header at them.
void add_restaurant_pages(Site& site);

}  // namespace quenro::gallery
