#pragma once

#include <csignal>

namespace quenro {

// From now on, when the calling thread writes to a peer that has gone, the write fails instead of ending the process.
// `sendfile` and TLS libraries have no flag for that. Unlike ignoring SIGPIPE, this leaves other threads, and the
// programs that they start, as they are.
inline void survive_broken_pipes() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

}  // namespace quenro
