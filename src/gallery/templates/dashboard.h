#pragma once

#include "site/site.h"

namespace quenro::gallery {

// A back office: overview, orders and customers, beside a menu.
Site build_dashboard_site();

}  // namespace quenro::gallery
