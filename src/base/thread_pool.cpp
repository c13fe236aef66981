#include "base/thread_pool.h"

#include <system_error>
#include <utility>

#include <pthread.h>

#include "base/log.h"

namespace quenro {
namespace {

thread_local ThreadPool* current_pool = nullptr;

}  // namespace

ThreadPool::ThreadPool(std::string name, size_t most_threads) : name_(std::move(name)), most_threads_(most_threads) {
    add_thread();
}

ThreadPool::~ThreadPool() {
    const std::lock_guard lock(mutex_);
    closing_ = true;
    job_posted_.notify_all();
}

void ThreadPool::post(Job job) {
    // Notifying under the lock lets the job itself lead to the pool's destruction.
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    job_posted_.notify_one();
    if (closing_ || jobs_.size() <= idle_threads_ || threads_.size() >= most_threads_) return;

    try {
        add_thread();
    } catch (const std::system_error& error) {
        log_failure("couldn't start another thread, so a job waits its turn: {}", error.what());
    }
}

ThreadPool* ThreadPool::current() {
    return current_pool;
}

ThreadPool::TaskCount ThreadPool::count_task() {
    const std::lock_guard lock(mutex_);
    ++task_count_;
    return {nullptr, [this](void*) {
                const std::lock_guard ending(mutex_);
                if (--task_count_ == 0) tasks_ended_.notify_all();
            }};
}

bool ThreadPool::wait_for_tasks(Duration limit) {
    std::unique_lock lock(mutex_);
    return tasks_ended_.wait_for(lock, limit, [this] { return task_count_ == 0; });
}

void ThreadPool::add_thread() {
    threads_.emplace_back([this] { work(); });
}

void ThreadPool::work() {
    pthread_setname_np(pthread_self(), name_.c_str());
    current_pool = this;
    while (auto job = next_job()) {
        try {
            job();
        } catch (const std::exception& error) {
            log_failure("a task failed: {}", error.what());
        }
    }
}

ThreadPool::Job ThreadPool::next_job() {
    std::unique_lock lock(mutex_);
    ++idle_threads_;
    job_posted_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
    --idle_threads_;
    if (jobs_.empty()) return nullptr;

    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    return job;
}

}  // namespace quenro
