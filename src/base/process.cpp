/*
 * Starts a program with posix_spawnp and keeps track of its end. `start` describes the child's
 * files, signals and environment beforehand, since no code of ours runs in the child. Afterwards
 * `wait` and `exit_status` both go through `reap`, and once it has stored a status they answer
 * from `status_` without asking the system.
 */
#include "base/process.h"

#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "base/descriptor.h"
#include "base/text.h"

namespace quenro {
namespace {

constexpr int signal_status_base = 128;

std::vector<std::string> environment_with(const std::map<std::string, std::string>& additions) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // A name in `additions` replaces ours; appending alone would leave two entries for it.
        if (!additions.contains(std::string(before_any(*entry, "=")))) entries.emplace_back(*entry);
    }
    for (const auto& [name, value] : additions) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers lead into `texts`, which must outlive them and stay unchanged.
std::vector<char*> null_terminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

Result<ChildProcess> ChildProcess::start(const Launch& launch) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!launch.output.empty()) {
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, launch.output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        // File actions run in the order they were added, so standard error copies the output just
        // opened.
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    }
    // Otherwise it would keep the server's port and connections open.
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

    // The server blocks and ignores signals, which a child would inherit.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The spawn call takes pointers to writable text, so the constant `launch` is copied. `words`
    // must hold at least the program.
    auto words = launch.words;
    auto environment = environment_with(launch.environment);
    pid_t id = 0;
    const int error = posix_spawnp(&id, words.front().c_str(), &files, &attributes, null_terminated(words).data(),
                                   null_terminated(environment).data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);

    // posix_spawnp returns its error number instead of setting errno.
    if (error != 0) return fail_with_errno(error);
    return ChildProcess(id);
}

int ChildProcess::wait() {
    while (!status_) reap(0);
    return *status_;
}

std::optional<int> ChildProcess::exit_status() {
    if (!status_) reap(WNOHANG);
    return status_;
}

void ChildProcess::send_signal(int signal_number) const {
    // Once the child is reaped, the system may give its number to another process.
    if (!status_) ::kill(id_, signal_number);
}

void ChildProcess::reap(int options) {
    int status = 0;
    // Under WNOHANG, 0 means that it still runs. Then, and on EINTR, the status stays empty and
    // `wait` asks again. A child ended by signal 9 gives 128 + 9 = 137.
    const auto ended = ::waitpid(id_, &status, options);
    if (ended == id_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : signal_status_base + WTERMSIG(status);
    } else if (ended < 0 && errno != EINTR) {
        // Waiting can't succeed any more, and without some status `wait` would loop for ever.
        status_ = signal_status_base;
    }
}

}  // namespace quenro
