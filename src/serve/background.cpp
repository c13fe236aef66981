#include "serve/background.h"

#include <array>
#include <chrono>

#include <malloc.h>

#include "app/sites.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/task.h"
#include "base/wakeup.h"
#include "features/cloud/cloud.h"
#include "features/projects/projects.h"
#include "features/shop/checkout.h"
#include "serve/backups.h"

namespace quenro {
namespace {

using namespace std::chrono_literals;

// Each database undoes its interrupted orders as it first opens; this sees to those that no request opens. A stop
// cuts short the one that it is bringing up to date.
void open_every_database(AppState& state) {
    for (const auto& user : all_users(state.core_db)) {
        if (state.stopping.stop_requested()) break;
        (void)state.designers.database_of(user.name, Designers::OnStop::GivesUp);
    }
}

// What the last run left unfinished, and what follows from a new version or address, is put right one site at a time,
// under its owner's lock, while the server serves. Until a step reaches a site, the site serves as the last run left
// it, and each step leaves it whole. A crash on the way leaves the rest to the next start, which does it all again.
constexpr std::array<void (*)(AppState&), 7> start_repairs{
    projects::sweep_unfinished_sites,
    // A site whose folder is missing answers nobody, so those come first, found without opening every database.
    projects::restore_missing_sites_first,
    open_every_database,
    projects::restore_missing_sites,
    projects::bring_sites_to_this_server,
    projects::make_items_whole,
    projects::refresh_site_scripts,
};

Task<> repair_after_start(AppState& state) {
    const auto began = Clock::now();
    for (auto* repair : start_repairs) {
        if (state.stopping.stop_requested()) co_return;
        repair(state);
    }
    log_info("the checks after the start are done ({:.1f} s)",
             std::chrono::duration<double>(Clock::now() - began).count());
}

// A new version's large databases, which a request for one of them may bring up to date first.
Task<> upgrade_large_databases(AppState& state) {
    state.designers.upgrade_large_databases();
    co_return;
}

// A database that nobody has asked for in a while gives back its files and memory; the next request opens it again,
// in about a millisecond.
constexpr auto database_idle_for = 15s;
constexpr auto time_between_closings = 5s;

Task<> close_idle_databases(AppState& state) {
    while (co_await sleep_for(time_between_closings, state.stopping.get_token()) == Woken::TimedOut) {
        if (state.designers.close_idle(database_idle_for) > 0) malloc_trim(0);
    }
}

}  // namespace

void start_background_tasks(AppState& state) {
    spawn(state.slow_work, upgrade_large_databases(state));
    spawn(state.slow_work, repair_after_start(state));
    spawn(state.slow_work, close_idle_databases(state));
    spawn(state.workers, shop::follow_checkout(state));
    spawn(state.slow_work, make_hourly_backups(state));
    if (cloud::is_desktop_copy(state.settings)) spawn(state.workers, cloud::cloud_watch(state));
}

}  // namespace quenro
