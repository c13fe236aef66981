#pragma once

#include <string_view>

#include "app/app_state.h"
#include "net/dispatch.h"

namespace quenro::cloud {

// Locks the editor and its API on a desktop copy whose account the cloud hasn't confirmed lately. Visitors pass.
//
// `onward` is what becomes of a request for `path` unless the gate stops it. An open gate gives it back as it is; a
// shut one has to ask the database, and so hands the request to a pool. For event threads.
Dispatch link_gate(AppState& state, std::string_view path, Dispatch onward);

}  // namespace quenro::cloud
