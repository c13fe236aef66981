#include "base/task.h"

#include "base/log.h"

namespace quenro {
namespace {

// A coroutine that nobody awaits: it starts at once and frees itself at its end.
struct Detached {
    struct promise_type {
        Detached get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
};

Detached run_detached(ThreadPool* pool, Task<> task) {
    try {
        if (pool) co_await switch_to(*pool);
        co_await task;
    } catch (const std::exception& error) {
        log_failure("a task failed: {}", error.what());
    }
}

}  // namespace

void spawn(ThreadPool& pool, Task<> task) {
    run_detached(&pool, std::move(task));
}

void start_here(Task<> task) {
    run_detached(nullptr, std::move(task));
}

}  // namespace quenro
