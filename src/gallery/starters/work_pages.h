#pragma once

#include "site/site.h"

namespace quenro::gallery {

// Completes a studio or a portfolio: appends the "works" collection and the pages Work, About and Contact, and
// points the header at them.
void add_work_pages(Site& site);

}  // namespace quenro::gallery
