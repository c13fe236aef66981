#pragma once

#include "site/site.h"

namespace quenro::gallery {

// Aurelle, a jewellery boutique to walk through: the shell, the "pieces" collection and the home page.
Site build_jewelry3d_site();

// Appends Collection, Atelier, Appointment and Care, and points the header and footer at them.
void add_jewelry3d_pages(Site& site);

}  // namespace quenro::gallery
