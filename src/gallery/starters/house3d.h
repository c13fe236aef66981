#pragma once

#include "site/site.h"

namespace quenro::gallery {

// Maple House as a model to turn round and see from above: the shell and the home page.
Site build_house3d_site();

// Appends About and Contact, and points the header at them.
void add_house3d_pages(Site& site);

}  // namespace quenro::gallery
