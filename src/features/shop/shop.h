#pragma once

#include "app/router.h"

namespace quenro::shop {

void add_stock_routes(Router& routes);

}  // namespace quenro::shop
