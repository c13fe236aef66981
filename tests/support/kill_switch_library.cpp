// Loaded into the server under test with LD_PRELOAD, this kills it with SIGKILL at a chosen call of those that make a
// step durable: fsync, fdatasync and the renames. The test writes into the file that QUENRO_KILL_SWITCH names how many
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

int fsync(int file) {
    static auto* const real = next_definition<int(int)>("fsync");
    count_a_call();
    return real(file);
}

int fdatasync(int file) {
    static auto* const real = next_definition<int(int)>("fdatasync");
    count_a_call();
    return real(file);
}

int rename(const char* from, const char* to) {
    static auto* const real = next_definition<int(const char*, const char*)>("rename");
    count_a_call();
    return real(from, to);
}

int renameat(int from_folder, const char* from, int to_folder, const char* to) {
    static auto* const real = next_definition<int(int, const char*, int, const char*)>("renameat");
    count_a_call();
    return real(from_folder, from, to_folder, to);
}

int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned flags) {
    static auto* const real = next_definition<int(int, const char*, int, const char*, unsigned)>("renameat2");
    count_a_call();
    return real(from_folder, from, to_folder, to, flags);
}

}  // extern "C"
