/*
 * Lets an admin stop a server in host mode over HTTP. The handler can't stop the process itself
 * without losing its reply, so it spawns a task that waits half a second and then sends SIGTERM.
 */
#include <chrono>
#include <csignal>

#include <unistd.h>

#include "app/access.h"
#include "base/log.h"
#include "base/wakeup.h"
#include "features/hosting/hosting.h"

namespace quenro::hosting {
namespace {

constexpr std::chrono::milliseconds time_for_the_answer(500);

Task<> stop_shortly(AppState& state) {
    // If the server begins to stop in the meantime, the sleep ends early and no signal is sent.
    if (co_await sleep_for(time_for_the_answer, state.stopping.get_token()) == Woken::TimedOut) kill(getpid(), SIGTERM);
}

Reply post_host_stop(AppState& state, const Request& request) {
    if (!state.settings.host_mode) return error_reply(404, "Only Quenro in host mode can be stopped from here.");
    const auto admin = TRY(require_admin(state, request.headers));

    log_info("stopping, as {} asked", admin.name);
    spawn(state.workers, stop_shortly(state));
    return ok_reply();
}

}  // namespace

void add_host_routes(Router& routes) {
    routes.post("/api/host/stop", post_host_stop);
}

}  // namespace quenro::hosting
