#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"

namespace quenro {

// A fixed number of threads that run jobs in the order they were posted.
class ThreadPool {
public:
    using Job = std::move_only_function<void()>;

    // `name` is what `top` and debuggers show for the threads.
    ThreadPool(const std::string& name, size_t thread_count);
    // Runs what is still queued. No coroutine may be parked on the pool by then.
    ~ThreadPool();

    // From any thread. An exception that leaves the job is logged.
    void post(Job job);

    // The pool that the calling thread belongs to, or null.
    static ThreadPool* current();

    // Counts a spawned task for as long as it lives, also while it is parked or on another pool.
    using TaskCount = std::shared_ptr<void>;
    TaskCount count_task();
    // Whether every spawned task ended within `limit`.
    bool wait_for_tasks(Duration limit);

private:
    void work();
    Job next_job();

    std::mutex mutex_;
    std::condition_variable job_posted_;
    std::deque<Job> jobs_;
    std::condition_variable tasks_ended_;
    size_t task_count_ = 0;
    bool closing_ = false;
    std::vector<std::jthread> threads_;
};

}  // namespace quenro
