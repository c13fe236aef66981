#pragma once

#include "site/site.h"

namespace quenro::gallery {

// Lumen Gallery, an exhibition hall to walk through: the shell and the home page.
Site build_gallery3d_site();

// Appends About and Contact, and points the header at them.
void add_gallery3d_pages(Site& site);

}  // namespace quenro::gallery
