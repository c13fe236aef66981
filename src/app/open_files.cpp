#include "app/open_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <sys/resource.h>

namespace quenro {
namespace {

// Each event loop holds its poll, its wake-up and its timer.
constexpr size_t files_per_event_loop = 3;
constexpr size_t standard_streams = 3;
// The standard streams, the listening socket, the core's writer and readers, and the sockets of outside calls.
constexpr size_t files_of_the_process = 32;
// A backup or an export reads a database through a connection of its own, writes its copy and reads one file at a
// time; a publish writes one file at a time.
constexpr size_t files_per_slow_thread = 6;
// Pages kept open to be served again: a sixteenth of what is left, enough for eight a thread where there is room.
constexpr size_t served_files_part = 16;
constexpr size_t served_files_per_loop = 8;
constexpr size_t fewest_served_files = 16;
// Of what is left, databases take two fifths at a low limit, where a few designers at work need most of it, and a
// sixty-fourth beyond a base at a high one, where a host's many parked requests and slow clients need the files: each
// of those holds one. Of the clients' files, half are for bodies spooled at once, up to a bound.
constexpr size_t database_fifths = 2;
constexpr size_t database_base = 512;
constexpr size_t database_part = 64;
constexpr size_t most_spooled_bodies = 256;
// Refused clients linger a few seconds, a few at a time, where there is room for them: a hundred-and-twenty-eighth.
constexpr size_t lingering_refusals = 32;
constexpr size_t lingering_part = 128;
// Below these, a server can't do its work at all; at so low a limit, it may then run out of files under load, and the
// request that meets that fails alone.
constexpr size_t fewest_client_connections = 16;
constexpr size_t fewest_spooled_bodies = 4;
constexpr size_t fewest_database_connections = 8;

}  // namespace

OpenFileShares share_open_files(size_t limit, size_t event_loops, size_t slow_threads, size_t already_open) {
    OpenFileShares shares{
        .limit = limit,
        .own = files_of_the_process + files_per_event_loop * event_loops +
               (already_open - std::min(already_open, standard_streams)),
        .slow_work = files_per_slow_thread * (slow_threads + 1),
    };
    auto rest = limit - std::min(limit, shares.own + shares.slow_work);
    shares.served_files =
        std::clamp(rest / served_files_part, fewest_served_files, served_files_per_loop * event_loops);
    rest -= std::min(rest, shares.served_files);

    const auto database_files = std::min(rest / 5 * database_fifths, database_base + rest / database_part);
    shares.database_connections = std::max(database_files / files_per_database_connection, fewest_database_connections);
    shares.lingering_refusals = std::min(rest / lingering_part, lingering_refusals);
    rest -= std::min(rest, shares.lingering_refusals);
    const auto client_files = rest - std::min(rest, database_files);
    shares.spooled_bodies = std::clamp(client_files / 2, fewest_spooled_bodies, most_spooled_bodies);
    shares.client_connections =
        std::max(client_files - std::min(client_files, shares.spooled_bodies), fewest_client_connections);
    return shares;
}

size_t raise_open_file_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        (void)setrlimit(RLIMIT_NOFILE, &limit);
    }
    return open_file_limit();
}

size_t open_file_count() {
    std::error_code failed;
    size_t count = 0;
    for (std::filesystem::directory_iterator file("/proc/self/fd", failed), end; !failed && file != end;
         file.increment(failed)) {
        ++count;
    }
    // The folder's own descriptor, while it was read.
    return count - std::min<size_t>(count, 1);
}

size_t open_file_limit() {
    constexpr size_t without_limit = size_t{1} << 20U;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return without_limit;
    return std::min<size_t>(limit.rlim_cur, without_limit);
}

}  // namespace quenro
