#pragma once

// Published sites on hosts of their own: custom domains, and subdomains of the server's base domain.

#include <optional>

#include "app/app_state.h"
#include "net/dispatch.h"

namespace quenro {

// What becomes of a request for such a host. Nothing when it is for the server's routes: because the host is no
// site's, or because a page asks there for one of the visitors' services. The latter loses its cookies, so that
// nobody is ever signed in to the editor on a host that a designer controls. Runs on the event threads.
std::optional<Dispatch> route_by_host(AppState& state, Request& request);

}  // namespace quenro
