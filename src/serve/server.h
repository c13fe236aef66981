#pragma once

#include <functional>

#include "app/app_state.h"
#include "base/result.h"

namespace quenro {

// Starts the server and serves until SIGTERM or SIGINT. Call it on the main thread, before any other exists.
// `on_ready` is called once requests are being answered.
Result<void> run_server(Settings settings, const std::function<void(AppState&)>& on_ready = {});

}  // namespace quenro
