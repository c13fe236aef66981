#pragma once

#include "app/app_state.h"
#include "base/result.h"

namespace quenro {

// Gives a server without any account its admin, unless it is a copy that waits to be connected to the cloud.
// An admin made while accounts were off gets the password file's password at the first start with one.
Result<void> prepare_admin_account(AppState& state);

}  // namespace quenro
