#pragma once

#include <coroutine>
#include <exception>
#include <future>
#include <optional>
#include <type_traits>
#include <utility>

#include "base/thread_pool.h"

namespace quenro {

template <class T>
class Task;

namespace detail {

template <class T>
struct TaskValue {
    std::optional<T> value;

    void return_value(T returned) { value.emplace(std::move(returned)); }
    T take() { return std::move(*value); }
};

template <>
struct TaskValue<void> {
    static void return_void() {}
    static void take() {}
};

template <class T>
struct TaskPromise : TaskValue<T> {
    std::coroutine_handle<> awaiter;
    std::exception_ptr exception;

    Task<T> get_return_object() { return Task<T>(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    void unhandled_exception() { exception = std::current_exception(); }

    auto final_suspend() noexcept {
        struct ResumeAwaiter : std::suspend_always {
            std::coroutine_handle<> await_suspend(std::coroutine_handle<TaskPromise> self) noexcept {
                return self.promise().awaiter;
            }
        };
        return ResumeAwaiter{};
    }
};

}  // namespace detail

// The result of a coroutine that waits without holding a thread. It starts when it is awaited, and an exception
// in it reaches the awaiter.
//
// A task always runs to its end. To cut one short, give its waits a std::stop_token. References are safe as its
// parameters when it is awaited in the expression that calls it; one that is spawned takes what it needs by value.
template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;

    explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Task& operator=(Task&&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiter) noexcept {
        handle_.promise().awaiter = awaiter;
        return handle_;
    }
    T await_resume() {
        if (handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
        return handle_.promise().take();
    }

private:
    std::coroutine_handle<promise_type> handle_;
};

// Starts a task on `pool` and doesn't wait for it. An exception that leaves it is logged. It is work of `owner`, or
// of the owner of the calling thread's job.
void spawn(ThreadPool& pool, Task<> task);
void spawn(ThreadPool& pool, Task<> task, ThreadPool::Owner owner);
// The same on the calling thread, where it runs up to its first wait.
void start_here(Task<> task);

// Awaited, it moves the coroutine to a thread of `pool`, as work of the owner of the calling thread's job, or of
// `owner`.
inline auto switch_to(ThreadPool& pool, ThreadPool::Owner owner = ThreadPool::current_owner()) {
    struct Switch : std::suspend_always {
        ThreadPool& pool;
        ThreadPool::Owner owner;

        void await_suspend(std::coroutine_handle<> self) const {
            pool.post([self] { self.resume(); }, owner);
        }
    };
    return Switch{{}, pool, owner};
}

// Calls `work` on `pool` and comes back with its result to the pool that the caller was on.
template <class Work>
Task<std::invoke_result_t<Work>> run_on(ThreadPool& pool, Work work) {
    auto& home = *ThreadPool::current();
    std::packaged_task<std::invoke_result_t<Work>()> call(std::move(work));
    auto outcome = call.get_future();

    co_await switch_to(pool);
    call();
    co_await switch_to(home);
    co_return outcome.get();
}

// Runs a task on `pool` while the calling thread, which isn't one of the pool's, waits. For commands and tests.
template <class T>
T sync_wait(ThreadPool& pool, Task<T> task) {
    const auto fulfil = [](Task<T> awaited, std::promise<T> promise) -> Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await awaited;
                promise.set_value();
            } else {
                promise.set_value(co_await awaited);
            }
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    };

    std::promise<T> promise;
    auto outcome = promise.get_future();
    spawn(pool, fulfil(std::move(task), std::move(promise)));
    return outcome.get();
}

}  // namespace quenro
