#include "app/app_state.h"

#include <algorithm>
#include <thread>

#include <sys/resource.h>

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

// A connection holds about this many files: its database and log, the core's, which it attaches, and its share of the
// memory that the connections of one database share.
constexpr size_t files_per_connection = 5;
// Designers' databases get this share of the files that the process may open; clients, published pages, backups and
// the core's connections the rest.
constexpr size_t share_for_databases = 2;

size_t designer_connection_count() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1 << 14;
    return std::max<size_t>(limit.rlim_cur / share_for_databases / files_per_connection, 8);
}

}  // namespace

AppState::AppState(Settings given)
    : settings(std::move(given)),
      core_db(core_db_file(settings)),
      no_owner_db(DesignerDb::empty(core_db_file(settings))),
      designers(designers_dir(settings), core_db, core_db_file(settings), designer_connection_count()),
      workers("worker", worker_count()),
      slow_work("slow work", heavy_thread_count()),
      hashing("hashing", heavy_thread_count()) {}

}  // namespace quenro
