#pragma once

#include <chrono>
#include <cstddef>
#include <limits>

namespace quenro {

struct ServerOptions {
    static constexpr size_t kibibyte = 1024;
    static constexpr size_t mebibyte = 1024 * kibibyte;

    unsigned event_threads = 0;  // 0 is one for each processor.
    // Beyond it, the connection that has waited longest for a whole request is closed to make room for a new client;
    // when none waits, further clients wait to be accepted. Lowered to fit the process's limit on open files, which
    // is raised as far as the hard limit allows.
    size_t connection_limit = std::numeric_limits<size_t>::max();

    size_t head_limit = 64 * kibibyte;  // 431 beyond it.
    size_t body_limit = 80 * mebibyte;  // 413 beyond it.
    // For all requests that are arriving or being handled and all answers that are leaving, together; 503 beyond it.
    // A body counts as it arrives, and whole once half of its announced length has come. A quarter is kept for small
    // ones.
    size_t memory_limit = 512 * mebibyte;

    // For a whole request head, and for each pause while a body arrives or an answer leaves.
    std::chrono::milliseconds stall_limit = std::chrono::seconds(60);
    // After the grace, a body must have come at this average since its head, in bytes a second; 0 asks no pace.
    size_t least_body_rate = 240;
    std::chrono::milliseconds body_grace = std::chrono::seconds(5);
    // Between the requests of one connection.
    std::chrono::milliseconds idle_limit = std::chrono::seconds(75);
    // How long `stop` lets running handlers answer.
    std::chrono::milliseconds stop_grace = std::chrono::seconds(1);
};

}  // namespace quenro
