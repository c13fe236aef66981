#include "serve/background.h"

#include "base/task.h"
#include "features/cloud/cloud.h"
#include "features/projects/projects.h"
#include "features/shop/checkout.h"
#include "serve/backups.h"

namespace quenro {
namespace {

Task<> refresh_site_scripts_once(AppState& state) {
    projects::refresh_site_scripts(state);
    co_return;
}

}  // namespace

void start_background_tasks(AppState& state) {
    spawn(state.slow_work, refresh_site_scripts_once(state));
    spawn(state.workers, shop::follow_checkout(state));
    spawn(state.slow_work, make_hourly_backups(state));
    if (cloud::is_desktop_copy(state.settings)) spawn(state.workers, cloud::cloud_watch(state));
}

}  // namespace quenro
