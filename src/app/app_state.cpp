#include "app/app_state.h"

#include <algorithm>
#include <thread>

#include "app/data_folder.h"

namespace quenro {
namespace {

size_t processors() {
    return std::max(std::thread::hardware_concurrency(), 1U);
}

// Workers spend much of their time waiting for the disk, so there are more of them than processors.
size_t worker_count() {
    return std::clamp<size_t>(2 * processors(), 8, 64);
}

// Each of these threads may hold much memory, and together they leave processors for serving.
size_t heavy_thread_count() {
    return std::clamp<size_t>(processors() / 2, 2, 8);
}

// The event threads, one a processor as the server makes them, and the one that accepts clients.
size_t event_loop_count() {
    return processors() + 1;
}

}  // namespace

AppState::AppState(Settings given)
    : settings(std::move(given)),
      open_files(share_open_files(open_file_limit(), event_loop_count(), heavy_thread_count(), open_file_count())),
      core_db(core_db_file(settings)),
      no_owner_db(DesignerDb::empty(core_db)),
      designers(designers_dir(settings), core_db, open_files.database_connections),
      workers("worker", worker_count()),
      slow_work("slow work", heavy_thread_count(), ThreadPool::Sharing::AmongOwners),
      hashing("hashing", heavy_thread_count()) {}

}  // namespace quenro
