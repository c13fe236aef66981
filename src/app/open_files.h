#pragma once

#include <cstddef>

namespace quenro {

// A database connection holds at most this many files: its database and log, and its share of the memory that the
// connections of one database share, of which SQLite and our file layer each hold a descriptor.
constexpr size_t files_per_database_connection = 5;

// How the files that the process may open are shared out, so that together they stay within its limit. Each share is
// kept where its files are opened: the clients' by the server's bound on connections, the databases' by their budget
// of connections, the served files' by the cache of open pages, and the slow work's by the pool that runs backups,
// exports and publishes, a few files each.
struct OpenFileShares {
    size_t limit = 0;
    size_t own = 0;  // the event loops, the log, the core's connections and outside calls
    size_t slow_work = 0;
    size_t served_files = 0;
    // A client's connection holds its socket, and while a large body arrives, the file that the body is spooled to:
    // the clients' share holds a socket for each connection and a file for each of the bodies spooled at once, and
    // one for each client that was told that the server is busy, until it has hung up.
    size_t client_connections = 0;
    size_t spooled_bodies = 0;
    size_t lingering_refusals = 0;
    size_t database_connections = 0;

    size_t files() const {
        return own + slow_work + served_files + client_connections + spooled_bodies + lingering_refusals +
               database_connections * files_per_database_connection;
    }
};

// The shares of `limit` files for a server of `event_loops` event threads and `slow_threads` threads of slow work, of
// which `already_open` are open as the shares are made (as `open_file_count` tells): what the process holds beyond its
// standard streams then, such as descriptors that it inherited, is its own too.
OpenFileShares share_open_files(size_t limit, size_t event_loops, size_t slow_threads, size_t already_open = 0);

// The process's limit on open files now; a large number when it has none.
size_t open_file_limit();
// Raises the soft limit as far as the hard one allows, which is often much further, and gives the limit then. The
// process calls it once, before the shares are made from `open_file_limit`.
size_t raise_open_file_limit();

// How many files the process has open now, as the system counts them: what each share holds, and what it has given
// back but not yet closed.
size_t open_file_count();

}  // namespace quenro
