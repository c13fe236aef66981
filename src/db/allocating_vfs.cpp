#include "db/allocating_vfs.h"

#include <cerrno>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace quenro {
namespace {

sqlite3_vfs* sqlites_own() {
    static sqlite3_vfs* const own = sqlite3_vfs_find("unix");
    return own;
}

// The process's descriptor of one memory file, opened once SQLite's own has made the file.
struct MemoryFile {
    int descriptor = -1;
    size_t users = 0;  // the connections that have it mapped, or are mapping it
    // Those that SQLite's own holds it for, and the bytes that have their disk since the first of them came: while one
    // holds it, the process holds SQLite's lock that keeps any other from cutting it short.
    size_t holders = 0;
    off_t allocated = 0;
};

struct MemoryFiles {
    std::mutex mutex;
    std::map<std::string, MemoryFile, std::less<>> open;  // by path; its entries stay where they are
};

MemoryFiles& memory_files() {
    static MemoryFiles files;
    return files;
}

// A database file as SQLite sees it: this, made in the room that SQLite gives and destroyed as the file closes, and
// after it in that room SQLite's own file.
struct DatabaseFile {
    sqlite3_file base;  // first, as SQLite sees it
    std::string memory_path;
    MemoryFile* memory = nullptr;  // while this connection counts among its users
    bool holds_memory = false;     // counted among its holders
};

constexpr size_t own_offset =
    (sizeof(DatabaseFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

DatabaseFile& database(sqlite3_file* file) {
    return *reinterpret_cast<DatabaseFile*>(file);
}

sqlite3_file* own_file(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<std::byte*>(file) + own_offset);
}

// A method of SQLite's own file, called on that.
template <auto Method>
struct Forward;

template <class Outcome, class... Arguments, Outcome (*sqlite3_io_methods::*Method)(sqlite3_file*, Arguments...)>
struct Forward<Method> {
    static Outcome call(sqlite3_file* file, Arguments... arguments) {
        auto* own = own_file(file);
        return (own->pMethods->*Method)(own, arguments...);
    }
};

// Counts the connection among the users of its memory file before SQLite's own opens that, so that the descriptor of
// this process closes only after SQLite's.
void use_memory(DatabaseFile& self) {
    if (self.memory != nullptr) return;
    auto& files = memory_files();
    const std::lock_guard lock(files.mutex);
    auto& memory = files.open[self.memory_path];
    ++memory.users;
    self.memory = &memory;
}

// Once SQLite's own has let go of the file, and so of its locks: the last connection of the process to do so closes
// this one's descriptor, which then lets go of nothing.
void stop_using_memory(DatabaseFile& self) {
    if (self.memory == nullptr) return;
    auto& files = memory_files();
    const std::lock_guard lock(files.mutex);
    auto* memory = std::exchange(self.memory, nullptr);
    if (--memory->users > 0) return;
    if (memory->descriptor >= 0) close(memory->descriptor);
    files.open.erase(self.memory_path);
}

// Once SQLite's own holds the memory for the connection, until just before it lets go.
void hold_memory(DatabaseFile& self) {
    if (self.holds_memory) return;
    const std::lock_guard lock(memory_files().mutex);
    ++self.memory->holders;
    self.holds_memory = true;
}

void stop_holding_memory(DatabaseFile& self) {
    if (!self.holds_memory) return;
    const std::lock_guard lock(memory_files().mutex);
    // With no holder left, the next may be the first of any process, which cuts the file short.
    if (--self.memory->holders == 0) self.memory->allocated = 0;
    self.holds_memory = false;
}

// The disk under the first `length` bytes of the memory, and the file that long. Blocks already there stay as they
// are, and what is in them.
int allocate_memory(DatabaseFile& self, off_t length) {
    const std::lock_guard lock(memory_files().mutex);
    auto& memory = *self.memory;
    if (length <= memory.allocated) return SQLITE_OK;
    // A memory that can only be read, as SQLite's own may then map it, has nothing to allocate.
    if (memory.descriptor < 0) memory.descriptor = open(self.memory_path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (memory.descriptor < 0) return SQLITE_OK;
    while (fallocate(memory.descriptor, 0, 0, length) != 0) {
        if (errno == EINTR) continue;
        // A file system that can't allocate ahead is left to SQLite's own way.
        if (errno == EOPNOTSUPP || errno == ENOSYS) return SQLITE_OK;
        return errno == ENOSPC || errno == EDQUOT ? SQLITE_FULL : SQLITE_IOERR_SHMSIZE;
    }
    memory.allocated = length;
    return SQLITE_OK;
}

int map_memory(sqlite3_file* file, int region, int size, int extend, void volatile** mapped) {
    auto& self = database(file);
    auto* own = own_file(file);
    use_memory(self);
    // SQLite's own opens the memory first, which the first connection to it of any process cuts short, and maps the
    // region if the file holds it already, as it may with holes that another program left.
    int outcome = own->pMethods->xShmMap(own, region, size, 0, mapped);
    if (outcome != SQLITE_OK) return outcome;
    hold_memory(self);
    if (*mapped == nullptr && extend == 0) return SQLITE_OK;
    outcome = allocate_memory(self, static_cast<off_t>(region + 1) * size);
    if (outcome != SQLITE_OK) {
        *mapped = nullptr;  // which SQLite would otherwise keep
        return outcome;
    }
    if (*mapped != nullptr) return SQLITE_OK;
    // Long enough now, so it only maps.
    return own->pMethods->xShmMap(own, region, size, extend, mapped);
}

int unmap_memory(sqlite3_file* file, int delete_it) {
    auto& self = database(file);
    auto* own = own_file(file);
    stop_holding_memory(self);
    const int outcome = own->pMethods->xShmUnmap(own, delete_it);
    stop_using_memory(self);
    return outcome;
}

int close_file(sqlite3_file* file) {
    auto* own = own_file(file);
    const int outcome = own->pMethods->xClose(own);
    // A connection that never let go of its memory leaves SQLite's own holding it, and its locks with it, so the
    // descriptor here stays open too.
    database(file).~DatabaseFile();
    return outcome;
}

constexpr sqlite3_io_methods database_methods = {
    .iVersion = 3,
    .xClose = close_file,
    .xRead = Forward<&sqlite3_io_methods::xRead>::call,
    .xWrite = Forward<&sqlite3_io_methods::xWrite>::call,
    .xTruncate = Forward<&sqlite3_io_methods::xTruncate>::call,
    .xSync = Forward<&sqlite3_io_methods::xSync>::call,
    .xFileSize = Forward<&sqlite3_io_methods::xFileSize>::call,
    .xLock = Forward<&sqlite3_io_methods::xLock>::call,
    .xUnlock = Forward<&sqlite3_io_methods::xUnlock>::call,
    .xCheckReservedLock = Forward<&sqlite3_io_methods::xCheckReservedLock>::call,
    .xFileControl = Forward<&sqlite3_io_methods::xFileControl>::call,
    .xSectorSize = Forward<&sqlite3_io_methods::xSectorSize>::call,
    .xDeviceCharacteristics = Forward<&sqlite3_io_methods::xDeviceCharacteristics>::call,
    .xShmMap = map_memory,
    .xShmLock = Forward<&sqlite3_io_methods::xShmLock>::call,
    .xShmBarrier = Forward<&sqlite3_io_methods::xShmBarrier>::call,
    .xShmUnmap = unmap_memory,
    .xFetch = Forward<&sqlite3_io_methods::xFetch>::call,
    .xUnfetch = Forward<&sqlite3_io_methods::xUnfetch>::call,
};

// Only a database file maps memory; the others are SQLite's own files alone.
int open_file(sqlite3_vfs* /*vfs*/, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    if ((flags & SQLITE_OPEN_MAIN_DB) == 0 || name == nullptr) {
        return sqlites_own()->xOpen(sqlites_own(), name, file, flags, out_flags);
    }
    auto* self = new (file) DatabaseFile{};
    self->base.pMethods = nullptr;
    auto* own = own_file(file);
    const int outcome = sqlites_own()->xOpen(sqlites_own(), name, own, flags, out_flags);
    // SQLite closes a file that it was given methods for, even where the opening failed.
    if (own->pMethods == nullptr) {
        self->~DatabaseFile();
        file->pMethods = nullptr;
        return outcome;
    }
    self->memory_path = std::string(name) + "-shm";
    self->base.pMethods = &database_methods;
    return outcome;
}

struct Registered {
    Registered() : vfs(*sqlites_own()) {
        // The rest is SQLite's own, which finds what it needs of the VFS in these copies.
        vfs.pNext = nullptr;
        vfs.zName = "quenro";
        vfs.szOsFile = static_cast<int>(own_offset) + sqlites_own()->szOsFile;
        vfs.xOpen = open_file;
        sqlite3_vfs_register(&vfs, 1);
    }

    sqlite3_vfs vfs;
};

}  // namespace

const char* allocating_vfs() {
    static Registered registered;
    return registered.vfs.zName;
}

}  // namespace quenro
