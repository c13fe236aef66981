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

Detached run_detached(ThreadPool* move_to, Task<> task, ThreadPool::Owner owner) {
    auto* home = move_to != nullptr ? move_to : ThreadPool::current();
    const auto counted = home != nullptr ? home->count_task() : nullptr;
    try {
        // Moved here so that all it holds is freed before it stops being counted.
        auto running = std::move(task);
        if (move_to != nullptr) co_await switch_to(*move_to, owner);
        co_await running;
    } catch (const std::exception& error) {
        log_failure("a task failed: {}", error.what());
    }
}

}  // namespace

void spawn(ThreadPool& pool, Task<> task) {
    run_detached(&pool, std::move(task), ThreadPool::current_owner());
}

void spawn(ThreadPool& pool, Task<> task, ThreadPool::Owner owner) {
    run_detached(&pool, std::move(task), owner);
}

void start_here(Task<> task) {
    run_detached(nullptr, std::move(task), ThreadPool::current_owner());
}

}  // namespace quenro
