#include "db/reading_vfs.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenro {
namespace {

// Where SQLite's locks lie in a database file, the same for every VFS of SQLite's file format.
constexpr off_t pending_byte = 0x40000000;
constexpr off_t reserved_byte = pending_byte + 1;
constexpr off_t shared_first = pending_byte + 2;
constexpr off_t shared_size = 510;
// And in the shared memory beside it: one byte for each of SQLite's locks of the log, then the one that tells whether
// any connection has the memory open.
constexpr off_t memory_locks = 120;
constexpr off_t memory_in_use = memory_locks + SQLITE_SHM_NLOCK;
// The length that the first connection cuts the memory to, as SQLite's own does: less than its header, so that the
// header is made again.
constexpr off_t memory_reset_length = 3;
constexpr int sector_size = 4096;
constexpr off_t disk_page = 4096;

sqlite3_vfs* sqlites_own() {
    static sqlite3_vfs* const own = sqlite3_vfs_find("unix");
    return own;
}

// The shared memory beside a database, open once in the process for all the connections of this VFS to it, as SQLite's
// own opens it once for its own. Its file's locks are the process's, so it counts which connection holds which, as
// locks of one open file don't keep each other out.
struct SharedMemory {
    std::mutex mutex;  // guards all but `users`, which the memories' lock does
    int descriptor = -1;
    int region_size = 0;
    std::vector<void*> regions;
    std::array<int, SQLITE_SHM_NLOCK> readers{};
    std::array<const void*, SQLITE_SHM_NLOCK> writer{};
    size_t users = 0;
};

// A database file open for reading. SQLite gives it room of `szOsFile` bytes; it is made there and destroyed as it
// closes.
struct ReadingFile {
    sqlite3_file base;  // first, as SQLite sees it
    int descriptor = -1;
    int lock = SQLITE_LOCK_NONE;
    std::string memory_path;
    SharedMemory* memory = nullptr;
    unsigned reading = 0;  // the locks of the memory that it holds, by bit
    unsigned writing = 0;
};

void detach_memory(ReadingFile& self, bool delete_it);

ReadingFile& reading(sqlite3_file* file) {
    return *reinterpret_cast<ReadingFile*>(file);
}

struct flock byte_range(short type, off_t start, off_t length) {
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return lock;
}

// Takes, or with F_UNLCK lets go of, a lock of the open file on `length` bytes from `start`, without waiting. Gives
// errno, or 0.
int lock_bytes(int descriptor, short type, off_t start, off_t length) {
    auto lock = byte_range(type, start, length);
    while (fcntl(descriptor, F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// What another holds on those bytes, if anything would keep `type` out: F_UNLCK for nothing. -1 when it can't tell.
short lock_held(int descriptor, short type, off_t start, off_t length) {
    auto lock = byte_range(type, start, length);
    if (fcntl(descriptor, F_OFD_GETLK, &lock) != 0) return -1;
    return lock.l_type;
}

int busy_or(int error, int otherwise) {
    if (error == 0) return SQLITE_OK;
    return error == EAGAIN || error == EACCES ? SQLITE_BUSY : otherwise;
}

int close_file(sqlite3_file* file) {
    auto& self = reading(file);
    detach_memory(self, false);
    // The file's locks go with its descriptor, and only its own.
    if (self.descriptor >= 0) close(self.descriptor);
    self.~ReadingFile();
    return SQLITE_OK;
}

int read_file(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    auto* into = static_cast<char*>(buffer);
    while (amount > 0) {
        const auto got = pread(reading(file).descriptor, into, amount, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return SQLITE_IOERR_READ;
        if (got == 0) break;
        into += got;
        amount -= static_cast<int>(got);
        offset += got;
    }
    if (amount == 0) return SQLITE_OK;
    // SQLite takes the rest of a short read for zeros.
    std::memset(into, 0, amount);
    return SQLITE_IOERR_SHORT_READ;
}

int refuse_write(sqlite3_file* /*file*/, const void* /*buffer*/, int /*amount*/, sqlite3_int64 /*offset*/) {
    return SQLITE_IOERR_WRITE;
}

int refuse_truncate(sqlite3_file* /*file*/, sqlite3_int64 /*size*/) {
    return SQLITE_IOERR_TRUNCATE;
}

int sync_file(sqlite3_file* /*file*/, int /*flags*/) {
    return SQLITE_OK;  // nothing was written
}

int file_size(sqlite3_file* file, sqlite3_int64* size) {
    struct stat status{};
    if (fstat(reading(file).descriptor, &status) != 0) return SQLITE_IOERR_FSTAT;
    *size = status.st_size;
    return SQLITE_OK;
}

// As SQLite's own: a lock on the pending byte while the shared one is taken, so that no new reader comes in while a
// writer waits for the readers to go. A reader never needs more than a shared lock; SQLite asks for more only to write
// or to delete the log as the last connection closes, which a reader mustn't do.
int lock_file(sqlite3_file* file, int level) {
    auto& self = reading(file);
    if (level <= self.lock) return SQLITE_OK;
    if (level > SQLITE_LOCK_SHARED) return SQLITE_BUSY;
    if (const int error = lock_bytes(self.descriptor, F_RDLCK, pending_byte, 1)) {
        return busy_or(error, SQLITE_IOERR_LOCK);
    }
    const int error = lock_bytes(self.descriptor, F_RDLCK, shared_first, shared_size);
    (void)lock_bytes(self.descriptor, F_UNLCK, pending_byte, 1);
    if (error != 0) return busy_or(error, SQLITE_IOERR_LOCK);
    self.lock = SQLITE_LOCK_SHARED;
    return SQLITE_OK;
}

int unlock_file(sqlite3_file* file, int level) {
    auto& self = reading(file);
    if (level >= self.lock) return SQLITE_OK;
    if (const int error = lock_bytes(self.descriptor, F_UNLCK, shared_first, shared_size)) {
        return busy_or(error, SQLITE_IOERR_UNLOCK);
    }
    self.lock = SQLITE_LOCK_NONE;
    return SQLITE_OK;
}

int check_reserved_lock(sqlite3_file* file, int* is_reserved) {
    const auto held = lock_held(reading(file).descriptor, F_WRLCK, reserved_byte, 1);
    if (held < 0) return SQLITE_IOERR_CHECKRESERVEDLOCK;
    *is_reserved = held != F_UNLCK ? 1 : 0;
    return SQLITE_OK;
}

int file_control(sqlite3_file* /*file*/, int /*operation*/, void* /*argument*/) {
    return SQLITE_NOTFOUND;
}

int file_sector_size(sqlite3_file* /*file*/) {
    return sector_size;
}

int device_characteristics(sqlite3_file* /*file*/) {
    return SQLITE_IOCAP_POWERSAFE_OVERWRITE;
}

// Opens the shared memory as SQLite's own does. The first connection of any process to open it, which finds nobody's
// lock on the byte that says it is in use, cuts it short so that its header is made again from the log; the others
// find a lock there, and the process holds one for as long as it has the memory open.
int open_memory(int database_descriptor, const std::string& path, int* opened) {
    struct stat database{};
    if (fstat(database_descriptor, &database) != 0) return SQLITE_IOERR_FSTAT;
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, database.st_mode & 0777);
    if (descriptor < 0) return SQLITE_CANTOPEN;

    int outcome = SQLITE_OK;
    const auto held = lock_held(descriptor, F_WRLCK, memory_in_use, 1);
    if (held < 0) {
        outcome = SQLITE_IOERR_LOCK;
    } else if (held == F_WRLCK) {
        outcome = SQLITE_BUSY;  // another is making it ready
    } else if (held == F_UNLCK) {
        outcome = busy_or(lock_bytes(descriptor, F_WRLCK, memory_in_use, 1), SQLITE_IOERR_LOCK);
        if (outcome == SQLITE_OK && ftruncate(descriptor, memory_reset_length) != 0) outcome = SQLITE_IOERR_SHMOPEN;
    }
    if (outcome == SQLITE_OK) outcome = busy_or(lock_bytes(descriptor, F_RDLCK, memory_in_use, 1), SQLITE_IOERR_LOCK);
    if (outcome != SQLITE_OK) {
        close(descriptor);
        return outcome;
    }
    *opened = descriptor;
    return SQLITE_OK;
}

// The process's memories, by the path of their file.
struct Memories {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<SharedMemory>, std::less<>> open;
};

Memories& memories() {
    static Memories all;
    return all;
}

int attach_memory(ReadingFile& self) {
    auto& all = memories();
    const std::lock_guard lock(all.mutex);
    auto& memory = all.open[self.memory_path];
    if (!memory) {
        int descriptor = -1;
        if (const int opened = open_memory(self.descriptor, self.memory_path, &descriptor); opened != SQLITE_OK) {
            all.open.erase(self.memory_path);
            return opened;
        }
        memory = std::make_unique<SharedMemory>();
        memory->descriptor = descriptor;
    }
    ++memory->users;
    self.memory = memory.get();
    return SQLITE_OK;
}

int lock_memory(sqlite3_file* file, int offset, int count, int flags);

// The last connection to let go of the memory unmaps it and closes its file, which lets go of the process's locks.
void detach_memory(ReadingFile& self, bool delete_it) {
    if (self.memory == nullptr) return;
    (void)lock_memory(&self.base, 0, SQLITE_SHM_NLOCK, SQLITE_SHM_UNLOCK | SQLITE_SHM_EXCLUSIVE);
    auto& all = memories();
    const std::lock_guard lock(all.mutex);
    auto* memory = std::exchange(self.memory, nullptr);
    if (--memory->users > 0) return;
    for (auto* region : memory->regions) {
        if (region != nullptr) munmap(region, memory->region_size);
    }
    close(memory->descriptor);
    if (delete_it) unlink(self.memory_path.c_str());
    all.open.erase(self.memory_path);
}

// Makes the file long enough for `length` bytes, as SQLite's own does: a byte written into each new page of the disk,
// so that the disk has them before they are mapped, where a full disk would otherwise end the process on a write.
int extend_memory(int descriptor, off_t length) {
    struct stat status{};
    if (fstat(descriptor, &status) != 0) return SQLITE_IOERR_SHMSIZE;
    for (off_t page = status.st_size / disk_page; page < length / disk_page; ++page) {
        while (pwrite(descriptor, "", 1, (page * disk_page) + disk_page - 1) != 1) {
            if (errno != EINTR) return SQLITE_IOERR_SHMSIZE;
        }
    }
    return SQLITE_OK;
}

int map_memory(sqlite3_file* file, int region, int size, int extend, void volatile** mapped) {
    auto& self = reading(file);
    *mapped = nullptr;
    if (self.memory == nullptr) {
        if (const int attached = attach_memory(self); attached != SQLITE_OK) return attached;
    }
    auto& memory = *self.memory;
    const std::lock_guard lock(memory.mutex);
    memory.region_size = size;
    const auto index = static_cast<size_t>(region);
    if (index < memory.regions.size() && memory.regions[index] != nullptr) {
        *mapped = memory.regions[index];
        return SQLITE_OK;
    }

    struct stat status{};
    if (fstat(memory.descriptor, &status) != 0) return SQLITE_IOERR_SHMSIZE;
    const off_t end = static_cast<off_t>(region + 1) * size;
    if (status.st_size < end) {
        // Not there yet: SQLite asks again, to make it, when it writes.
        if (extend == 0) return SQLITE_OK;
        if (const int extended = extend_memory(memory.descriptor, end); extended != SQLITE_OK) return extended;
    }
    void* region_memory =
        mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, memory.descriptor, static_cast<off_t>(region) * size);
    if (region_memory == MAP_FAILED) return SQLITE_IOERR_SHMMAP;
    if (memory.regions.size() <= index) memory.regions.resize(index + 1, nullptr);
    memory.regions[index] = region_memory;
    *mapped = region_memory;
    return SQLITE_OK;
}

// Lets go of what the connection holds of the locks in `mask`, and of the process's lock on a byte that no other of its
// connections holds then.
int unlock_memory(ReadingFile& self, SharedMemory& memory, unsigned mask) {
    int outcome = SQLITE_OK;
    for (int slot = 0; slot < SQLITE_SHM_NLOCK; ++slot) {
        const unsigned bit = 1U << slot;
        if ((mask & bit) == 0) continue;
        bool is_last = false;
        if ((self.writing & bit) != 0) {
            memory.writer[slot] = nullptr;
            is_last = true;
        } else if ((self.reading & bit) != 0) {
            is_last = --memory.readers[slot] == 0;
        }
        if (is_last && lock_bytes(memory.descriptor, F_UNLCK, memory_locks + slot, 1) != 0) {
            outcome = SQLITE_IOERR_SHMLOCK;
        }
    }
    self.writing &= ~mask;
    self.reading &= ~mask;
    return outcome;
}

int lock_memory(sqlite3_file* file, int offset, int count, int flags) {
    auto& self = reading(file);
    if (self.memory == nullptr) return SQLITE_IOERR_SHMLOCK;
    auto& memory = *self.memory;
    const std::lock_guard lock(memory.mutex);
    const unsigned mask = ((1U << (offset + count)) - 1U) & ~((1U << offset) - 1U);
    if ((flags & SQLITE_SHM_UNLOCK) != 0) return unlock_memory(self, memory, mask);

    if ((flags & SQLITE_SHM_SHARED) != 0) {
        if ((self.reading & mask) != 0) return SQLITE_OK;
        if (memory.writer[offset] != nullptr) return SQLITE_BUSY;
        if (memory.readers[offset] == 0) {
            if (const int error = lock_bytes(memory.descriptor, F_RDLCK, memory_locks + offset, 1)) {
                return busy_or(error, SQLITE_IOERR_SHMLOCK);
            }
        }
        ++memory.readers[offset];
        self.reading |= mask;
        return SQLITE_OK;
    }

    for (int slot = offset; slot < offset + count; ++slot) {
        if (memory.writer[slot] != nullptr || memory.readers[slot] > 0) return SQLITE_BUSY;
    }
    if (const int error = lock_bytes(memory.descriptor, F_WRLCK, memory_locks + offset, count)) {
        return busy_or(error, SQLITE_IOERR_SHMLOCK);
    }
    for (int slot = offset; slot < offset + count; ++slot) memory.writer[slot] = &self;
    self.writing |= mask;
    return SQLITE_OK;
}

void memory_barrier(sqlite3_file* /*file*/) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

int unmap_memory(sqlite3_file* file, int delete_it) {
    detach_memory(reading(file), delete_it != 0);
    return SQLITE_OK;
}

constexpr sqlite3_io_methods reading_methods = {
    .iVersion = 2,
    .xClose = close_file,
    .xRead = read_file,
    .xWrite = refuse_write,
    .xTruncate = refuse_truncate,
    .xSync = sync_file,
    .xFileSize = file_size,
    .xLock = lock_file,
    .xUnlock = unlock_file,
    .xCheckReservedLock = check_reserved_lock,
    .xFileControl = file_control,
    .xSectorSize = file_sector_size,
    .xDeviceCharacteristics = device_characteristics,
    .xShmMap = map_memory,
    .xShmLock = lock_memory,
    .xShmBarrier = memory_barrier,
    .xShmUnmap = unmap_memory,
    .xFetch = nullptr,
    .xUnfetch = nullptr,
};

int open_file(sqlite3_vfs* /*vfs*/, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    if ((flags & SQLITE_OPEN_MAIN_DB) == 0) return sqlites_own()->xOpen(sqlites_own(), name, file, flags, out_flags);
    file->pMethods = nullptr;
    if ((flags & SQLITE_OPEN_READONLY) == 0 || name == nullptr) return SQLITE_CANTOPEN;
    const int descriptor = open(name, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return SQLITE_CANTOPEN;
    auto* self = new (file) ReadingFile{};
    self->descriptor = descriptor;
    self->memory_path = std::string(name) + "-shm";
    self->base.pMethods = &reading_methods;
    if (out_flags != nullptr) *out_flags = flags;
    return SQLITE_OK;
}

// The rest is SQLite's own, handed the VFS that it knows.
int delete_file(sqlite3_vfs* /*vfs*/, const char* name, int sync_folder) {
    return sqlites_own()->xDelete(sqlites_own(), name, sync_folder);
}
int access_file(sqlite3_vfs* /*vfs*/, const char* name, int flags, int* result) {
    return sqlites_own()->xAccess(sqlites_own(), name, flags, result);
}
int full_path(sqlite3_vfs* /*vfs*/, const char* name, int size, char* out) {
    return sqlites_own()->xFullPathname(sqlites_own(), name, size, out);
}
void* open_library(sqlite3_vfs* /*vfs*/, const char* name) {
    return sqlites_own()->xDlOpen(sqlites_own(), name);
}
void library_error(sqlite3_vfs* /*vfs*/, int size, char* message) {
    sqlites_own()->xDlError(sqlites_own(), size, message);
}
void (*library_symbol(sqlite3_vfs* /*vfs*/, void* library, const char* symbol))() {
    return sqlites_own()->xDlSym(sqlites_own(), library, symbol);
}
void close_library(sqlite3_vfs* /*vfs*/, void* library) {
    sqlites_own()->xDlClose(sqlites_own(), library);
}
int randomness(sqlite3_vfs* /*vfs*/, int size, char* out) {
    return sqlites_own()->xRandomness(sqlites_own(), size, out);
}
int sleep_for(sqlite3_vfs* /*vfs*/, int microseconds) {
    return sqlites_own()->xSleep(sqlites_own(), microseconds);
}
int current_time(sqlite3_vfs* /*vfs*/, double* days) {
    return sqlites_own()->xCurrentTime(sqlites_own(), days);
}
int last_error(sqlite3_vfs* /*vfs*/, int size, char* message) {
    return sqlites_own()->xGetLastError(sqlites_own(), size, message);
}
int current_time_ms(sqlite3_vfs* /*vfs*/, sqlite3_int64* milliseconds) {
    return sqlites_own()->xCurrentTimeInt64(sqlites_own(), milliseconds);
}

struct Registered {
    Registered() {
        vfs = {
            .iVersion = 2,
            .szOsFile = std::max(sqlites_own()->szOsFile, static_cast<int>(sizeof(ReadingFile))),
            .mxPathname = sqlites_own()->mxPathname,
            .pNext = nullptr,
            .zName = "quenro-reading",
            .pAppData = nullptr,
            .xOpen = open_file,
            .xDelete = delete_file,
            .xAccess = access_file,
            .xFullPathname = full_path,
            .xDlOpen = open_library,
            .xDlError = library_error,
            .xDlSym = library_symbol,
            .xDlClose = close_library,
            .xRandomness = randomness,
            .xSleep = sleep_for,
            .xCurrentTime = current_time,
            .xGetLastError = last_error,
            .xCurrentTimeInt64 = current_time_ms,
            .xSetSystemCall = nullptr,
            .xGetSystemCall = nullptr,
            .xNextSystemCall = nullptr,
        };
        sqlite3_vfs_register(&vfs, 0);
    }

    sqlite3_vfs vfs{};
};

}  // namespace

const char* reading_vfs() {
    static Registered registered;
    return registered.vfs.zName;
}

}  // namespace quenro
