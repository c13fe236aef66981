#pragma once

#include "site/site.h"

namespace quenro::gallery {

// Quenro's own public website. It is built like any starter, so that it can be edited, published
// and exported like one.
Site build_marketing_site();

}  // namespace quenro::gallery
