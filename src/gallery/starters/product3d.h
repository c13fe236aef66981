#pragma once

#include "site/site.h"

namespace quenro::gallery {

// Aura, the launch of a speaker that the camera goes round as one scrolls: the shell and the home page.
Site build_product3d_site();

// Appends About and Contact, and points the header at them.
void add_product3d_pages(Site& site);

}  // namespace quenro::gallery
