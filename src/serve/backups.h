#pragma once

#include "app/app_state.h"
#include "base/task.h"

namespace quenro {

// Packs the data folder into "backups/quenro-DATE.tar.gz" now and every hour, until the server stops. Each archive
// replaces that of the same day once it is whole; a failure is logged and replaces nothing.
Task<> make_hourly_backups(AppState& state);

}  // namespace quenro
