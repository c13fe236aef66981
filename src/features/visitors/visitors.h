#pragma once

// What published pages ask of the server on a visitor's behalf, and the owner's view of what came of it.

#include "app/router.h"
#include "features/visitors/wall_state.h"

namespace quenro::visitors {

void add_form_routes(Router& routes);
void add_inbox_routes(Router& routes);
void add_wall_routes(Router& routes, WallState& wall);
void add_search_routes(Router& routes);
void add_statistics_routes(Router& routes);
void add_qr_routes(Router& routes);

}  // namespace quenro::visitors
