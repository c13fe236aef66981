#pragma once

namespace quenro {

// The name of SQLite's own unix VFS with one change: the disk under the memory that the connections to a database in
// WAL mode share (its "-shm" file) is allocated before SQLite maps it. SQLite's own makes the file longer by writing
// one byte into each page of memory, which on a file system of blocks smaller than a page leaves holes; the mapped page
// then needs a block as it is first written, and where the disk has none left the process dies of SIGBUS. Here a disk
// that can't hold the memory fails the statement with "database or disk is full" instead.
//
// Every lock and every descriptor that SQLite's own keeps stays its own, so that the locks that the process holds on
// a file last as long as its connections do. This one keeps a descriptor of each memory file of its own, opened once
// SQLite's own has made the file and closed only once the last connection of the process has let go of it, when SQLite
// holds no lock on it either: closing any descriptor of a file lets go of every lock that the process holds on it.
//
// Registered as the process's default the first time it is asked for, so that every connection of the process opens
// through it; for any number of threads.
const char* allocating_vfs();

}  // namespace quenro
