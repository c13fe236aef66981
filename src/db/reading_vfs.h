#pragma once

namespace quenro {

// The name of an SQLite VFS for connections that only read a database in WAL mode that other connections of this
// process open too, as each designer's connections attach the core.
//
// SQLite's own takes POSIX record locks, which belong to the process, so that closing any descriptor of a file drops
// the locks that every connection of the process holds on it. It therefore keeps a closed connection's descriptor open
// until no connection of the process holds a lock on that file, and the core, whose own connections hold theirs for as
// long as they are open, would keep every descriptor that its attachments ever opened. This one locks the file and its
// shared memory with locks of the open file instead (Linux's OFD locks), which conflict with record locks as those of
// another process would, so that SQLite's connections and this one's keep each other out as they must, and its files
// close with their connection.
//
// Registered the first time it is asked for; for any number of threads. Its database files open for reading only; the
// log and any other file are SQLite's own.
const char* reading_vfs();

}  // namespace quenro
