#pragma once

#include "app/app_state.h"
#include "net/route_table.h"

namespace quenro {

// The routes of every feature.
RouteTable build_routes(AppState& state);

}  // namespace quenro
