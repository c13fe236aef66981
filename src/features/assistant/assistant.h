#pragma once

#include "app/router.h"

namespace quenro::assistant {

void add_assistant_routes(Router& routes);

}  // namespace quenro::assistant
