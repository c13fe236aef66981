#pragma once

#include "site/site.h"

namespace quenro::gallery {

// Bloom, a small clothes shop: the shell, the "products" collection, the shop page and the product page.
Site build_shop_site();

// Appends the journal with its "posts", About, Help and Contact, and points the header and footer at them.
void add_shop_pages(Site& site);

}  // namespace quenro::gallery
