// Loaded into the server under test with LD_PRELOAD, this kills it with SIGKILL at a chosen call of those that make a
// step durable: the syncs, and the renames, links and removals that change a folder. The calls are counted over the
// whole process, whichever thread makes them. The test writes into the file that QUENRO_KILL_SWITCH names how many
// calls to let through; the call after them never happens. Without the file, every call goes through.

#include <array>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex counting;

// Reads the count left and writes it back one lower, so that it reads -1 once the switch has killed the process.
void count_a_call() {
    const char* switch_file = std::getenv("QUENRO_KILL_SWITCH");
    if (switch_file == nullptr) return;

    const std::scoped_lock lock(counting);
    const int file = ::open(switch_file, O_RDWR | O_CLOEXEC);
    if (file < 0) return;
    // The test takes the lock too, to take the switch away: one taken away meanwhile has no name left.
    struct stat status{};
    if (::flock(file, LOCK_EX) != 0 || ::fstat(file, &status) != 0 || status.st_nlink == 0) {
        ::close(file);
        return;
    }
    std::array<char, 32> text{};
    const auto length = ::pread(file, text.data(), text.size() - 1, 0);
    long left = -1;
    if (length > 0) std::from_chars(text.data(), text.data() + length, left);
    if (left < 0) {
        ::close(file);
        return;
    }
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), left - 1);
    (void)::ftruncate(file, 0);
    (void)::pwrite(file, text.data(), end - text.data(), 0);
    // The lock is held until the process is gone.
    if (left == 0) ::raise(SIGKILL);
    ::close(file);
}

template <class Function>
Function* next_definition(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

// Each call counts, then goes on to the definition that it would have reached without this library.
#define COUNTED(result, name, parameters, arguments)                         \
    result name parameters {                                                 \
        static auto* const real = next_definition<result parameters>(#name); \
        count_a_call();                                                      \
        return real arguments;                                               \
    }

COUNTED(int, fsync, (int file), (file))
COUNTED(int, fdatasync, (int file), (file))
COUNTED(int, syncfs, (int file), (file))
COUNTED(int, sync_file_range, (int file, off64_t from, off64_t length, unsigned flags), (file, from, length, flags))
COUNTED(int, rename, (const char* from, const char* to), (from, to))
COUNTED(int, renameat, (int from_folder, const char* from, int to_folder, const char* to),
        (from_folder, from, to_folder, to))
COUNTED(int, renameat2, (int from_folder, const char* from, int to_folder, const char* to, unsigned flags),
        (from_folder, from, to_folder, to, flags))
COUNTED(int, link, (const char* from, const char* to), (from, to))
COUNTED(int, linkat, (int from_folder, const char* from, int to_folder, const char* to, int flags),
        (from_folder, from, to_folder, to, flags))
COUNTED(int, unlink, (const char* path), (path))
COUNTED(int, unlinkat, (int folder, const char* path, int flags), (folder, path, flags))
COUNTED(int, rmdir, (const char* path), (path))
// The C library's own remove reaches unlink and rmdir inside it, where this library can't see them.
COUNTED(int, remove, (const char* path), (path))

#undef COUNTED

}  // extern "C"
