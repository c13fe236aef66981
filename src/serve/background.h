#pragma once

#include "app/app_state.h"

namespace quenro {

// Spawns the work that no request asks for. Each task ends when `state.stopping` is requested.
void start_background_tasks(AppState& state);

}  // namespace quenro
