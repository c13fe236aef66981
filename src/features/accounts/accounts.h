#pragma once

#include "app/router.h"

namespace quenro::accounts {

void add_sign_in_routes(Router& routes);

}  // namespace quenro::accounts
