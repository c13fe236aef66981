#pragma once

#include "site/site.h"

namespace quenro::gallery {

// Nova, a dark and bold site for a software product: the shell and the home page.
Site build_saas_site();

// Appends About, FAQ and Contact, and points the header at them.
void add_saas_pages(Site& site);

}  // namespace quenro::gallery
