#pragma once

#include <chrono>
#include <cstddef>
#include <limits>

namespace quenro {

struct ServerOptions {
    static constexpr size_t kibibyte = 1024;
    static constexpr size_t mebibyte = 1024 * kibibyte;

    unsigned event_threads = 0;  // 0 is one for each processor.
    // Beyond it, the connection that has waited longest for a request head is closed to make room for a new client;
    // when none waits, further clients wait to be accepted. Lowered to fit the process's limit on open files, which
    // is raised as far as the hard limit allows.
    size_t connection_limit = std::numeric_limits<size_t>::max();

    size_t head_limit = 64 * kibibyte;  // 431 beyond it.
    size_t body_limit = 80 * mebibyte;  // 413 beyond it.
    // For all requests that are arriving or being handled and all answers that are leaving, together; 503 beyond it.
    // A body of announced length counts whole from its head on. A quarter is kept for small ones.
    size_t memory_limit = 512 * mebibyte;

    // For a whole request head, and for each pause while a body arrives or an answer leaves.
    std::chrono::milliseconds stall_limit = std::chrono::seconds(60);
    // Between the requests of one connection.
    std::chrono::milliseconds idle_limit = std::chrono::seconds(75);
    // How long `stop` lets running handlers answer.
    std::chrono::milliseconds stop_grace = std::chrono::seconds(1);
};

}  // namespace quenro
