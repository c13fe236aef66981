#include "serve/background.h"

#include "base/task.h"
#include "features/cloud/cloud.h"
#include "features/projects/projects.h"
#include "features/shop/checkout.h"
#include "serve/backups.h"

namespace quenro {
namespace {

Task<> once(AppState& state, void (*job)(AppState&)) {
    job(state);
    co_return;
}

}  // namespace

void start_background_tasks(AppState& state) {
    // What a crash left short of the items and their search index is made whole behind the server's back, however
    // large: every site serves meanwhile.
    spawn(state.slow_work, once(state, projects::make_items_whole));
    spawn(state.slow_work, once(state, projects::refresh_site_scripts));
    spawn(state.workers, shop::follow_checkout(state));
    spawn(state.slow_work, make_hourly_backups(state));
    if (cloud::is_desktop_copy(state.settings)) spawn(state.workers, cloud::cloud_watch(state));
}

}  // namespace quenro
