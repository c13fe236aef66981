#include "base/thread_pool.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <pthread.h>

#include "base/log.h"

namespace quenro {
namespace {

thread_local ThreadPool* current_pool = nullptr;

// What the threads of `make_in_order` share with the one that takes.
class Relay {
public:
    Relay(std::size_t count, std::size_t ahead) : count_(count), ahead_(ahead), made_(count) {}

    // The next index to make, or none once all are started or taking has stopped.
    std::optional<std::size_t> claim() {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return stopped_ || next_ == count_ || next_ < taken_ + ahead_; });
        if (stopped_ || next_ == count_) return std::nullopt;
        return next_++;
    }

    void finish(std::size_t index, std::exception_ptr failure) {
        const std::lock_guard lock(mutex_);
        made_[index] = {.done = true, .failure = std::move(failure)};
        if (index == taken_) made_one_.notify_one();
    }

    // Waits until the index is made, and throws what making it threw.
    void wait_for(std::size_t index) {
        std::unique_lock lock(mutex_);
        made_one_.wait(lock, [&] { return made_[index].done; });
        if (made_[index].failure) std::rethrow_exception(made_[index].failure);
    }

    void taken(std::size_t index, bool go_on) {
        const std::lock_guard lock(mutex_);
        taken_ = index + 1;
        stopped_ = stopped_ || !go_on;
        // Taking one makes room for one more.
        if (stopped_) {
            room_.notify_all();
        } else {
            room_.notify_one();
        }
    }

    void stop() {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        room_.notify_all();
    }

private:
    struct Made {
        bool done = false;
        std::exception_ptr failure;
    };

    const std::size_t count_;
    const std::size_t ahead_;
    std::mutex mutex_;
    std::condition_variable room_;
    std::condition_variable made_one_;
    std::vector<Made> made_;
    std::size_t next_ = 0;
    std::size_t taken_ = 0;
    bool stopped_ = false;
};

// Goes on with fewer threads when the system has no more to give, as long as it has given one.
void start_workers(std::size_t wanted, const std::function<void()>& work, std::vector<std::jthread>& workers) {
    for (; workers.size() < wanted;) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error& error) {
            if (workers.empty()) throw;
            log_failure("couldn't start another thread, so fewer make the work: {}", error.what());
            return;
        }
    }
}

void take_all(std::size_t count, Relay& relay, const std::function<bool(std::size_t)>& take) {
    for (std::size_t index = 0; index < count; ++index) {
        relay.wait_for(index);
        const bool go_on = take(index);
        relay.taken(index, go_on);
        if (!go_on) return;
    }
}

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

void make_in_order(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& make,
                   const std::function<bool(std::size_t)>& take) {
    if (threads <= 1 || count <= 1) {
        for (std::size_t index = 0; index < count; ++index) {
            make(index);
            if (!take(index)) return;
        }
        return;
    }

    Relay relay(count, 2 * threads);
    const auto work = [&] {
        while (const auto index = relay.claim()) {
            std::exception_ptr failure;
            try {
                make(*index);
            } catch (...) {
                failure = std::current_exception();
            }
            relay.finish(*index, std::move(failure));
        }
    };
    // The threads are joined before the relay goes, also when something throws.
    std::vector<std::jthread> workers;
    try {
        start_workers(std::min(threads, count), work, workers);
        take_all(count, relay, take);
    } catch (...) {
        relay.stop();
        throw;
    }
}

}  // namespace quenro
