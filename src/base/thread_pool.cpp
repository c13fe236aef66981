#include "base/thread_pool.h"

#include <pthread.h>

#include "base/log.h"

namespace quenro {
namespace {

thread_local ThreadPool* current_pool = nullptr;

}  // namespace

ThreadPool::ThreadPool(const std::string& name, size_t thread_count) {
    for (size_t i = 0; i < thread_count; ++i) {
        threads_.emplace_back([this] { work(); });
        pthread_setname_np(threads_.back().native_handle(), name.c_str());
    }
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

void ThreadPool::work() {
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
    job_posted_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
    if (jobs_.empty()) return nullptr;

    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    return job;
}

}  // namespace quenro
