#pragma once

#include "app/router.h"

namespace quenro::hosting {

void add_status_routes(Router& routes);

}  // namespace quenro::hosting
