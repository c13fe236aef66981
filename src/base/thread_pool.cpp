/*
 * Runs jobs on a pool of threads that grows on demand, and makes numbered items on several threads
 * while the caller takes them in order. For the pool, post puts a job in its owner's queue; a
 * worker picks one in next_job through take_turn, runs it without the lock and gives back its
 * share in finish_turn. The pool's mutex guards the queues, turns and counts, while two
 * thread-local variables tell a running job its pool and owner. make_in_order uses a Relay and
 * threads of its own instead.
 */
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
thread_local ThreadPool::Owner current_job_owner = 0;

// What the threads of `make_in_order` share with the one that takes.
class Relay {
public:
    Relay(std::size_t count, std::size_t ahead) : count_(count), ahead_(ahead), made_(count) {}

    // The next index to make, or none once all are started or taking has stopped.
    std::optional<std::size_t> claim() {
        std::unique_lock lock(mutex_);
        // At most `ahead_` indexes are claimed and not yet taken: with 4 and none taken, 0 to 3 go
        // out, and 4 waits until 0 is taken.
        room_.wait(lock, [&] { return stopped_ || next_ == count_ || next_ < taken_ + ahead_; });
        if (stopped_ || next_ == count_) return std::nullopt;
        return next_++;
    }

    void finish(std::size_t index, std::exception_ptr failure) {
        const std::lock_guard lock(mutex_);
        made_[index] = {.done = true, .failure = std::move(failure)};
        // `taken_` is the index that the taking thread is due to wait for; a later one is found
        // done when its turn comes.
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
            // Without a worker nothing would be made, and take_all would wait for index 0 for
            // good.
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

ThreadPool::ThreadPool(std::string name, size_t most_threads, Sharing sharing)
    : name_(std::move(name)), most_threads_(std::max<size_t>(most_threads, 1)), sharing_(sharing) {
    // The first thread starts here, so a failure reaches whoever makes the pool, and post can
    // count on at least one.
    add_thread();
}

ThreadPool::~ThreadPool() {
    const std::lock_guard lock(mutex_);
    closing_ = true;
    job_posted_.notify_all();
}

void ThreadPool::post(Job job, Owner owner) {
    // Notifying under the lock lets the job itself lead to the pool's destruction.
    const std::lock_guard lock(mutex_);
    auto& owned = owners_[queue_of(owner)];
    // `turns_` names each queue with waiting jobs once, so a queue is added only when it was
    // empty.
    if (owned.jobs.empty()) turns_.push_back(queue_of(owner));
    owned.jobs.push_back({.job = std::move(job), .owner = owner});
    ++waiting_;
    job_posted_.notify_one();
    // Idle threads include those notified but not yet awake, so they are weighed against all
    // waiting jobs: 2 jobs and 1 idle thread call for another.
    if (closing_ || waiting_ <= idle_threads_ || threads_.size() >= most_threads_) return;

    try {
        add_thread();
    } catch (const std::system_error& error) {
        log_failure("couldn't start another thread, so a job waits its turn: {}", error.what());
    }
}

ThreadPool* ThreadPool::current() {
    return current_pool;
}

ThreadPool::Owner ThreadPool::current_owner() {
    return current_job_owner;
}

ThreadPool::TaskCount ThreadPool::count_task() {
    const std::lock_guard lock(mutex_);
    ++task_count_;
    return {nullptr, [this](void*) {
                const std::lock_guard ending(mutex_);
                // Notifying under the lock keeps a waiter from going on before this has let go of
                // the mutex.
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
    while (auto turn = next_job()) {
        current_job_owner = turn->owner;
        try {
            turn->job();
        } catch (const std::exception& error) {
            log_failure("a task failed: {}", error.what());
        }
        // What the job holds is freed while its owner is still set and its share still held.
        turn->job = nullptr;
        current_job_owner = 0;
        finish_turn(queue_of(turn->owner));
    }
}

std::optional<ThreadPool::Turn> ThreadPool::next_job() {
    std::unique_lock lock(mutex_);
    ++idle_threads_;
    std::optional<Turn> turn;
    // The predicate takes the job itself, so finding and taking are one step under the lock.
    // Closing with nothing waiting leaves `turn` empty, which ends the worker.
    job_posted_.wait(lock, [&] { return (closing_ && waiting_ == 0) || (turn = take_turn()); });
    --idle_threads_;
    return turn;
}

// The first job of the first owner in turn that holds less than its share of the threads; that owner's next turn
// comes after the others'.
std::optional<ThreadPool::Turn> ThreadPool::take_turn() {
    const auto most = most_for_one_owner();
    for (auto queue = turns_.begin(); queue != turns_.end(); ++queue) {
        auto& owned = owners_.at(*queue);
        if (owned.running >= most) continue;
        auto turn = std::move(owned.jobs.front());
        owned.jobs.pop_front();
        ++owned.running;
        --waiting_;
        // Copied, as erasing frees what `queue` points to. With turns 7, 9 and two jobs waiting
        // for 7, the order becomes 9, 7.
        const auto taken = *queue;
        turns_.erase(queue);
        if (!owned.jobs.empty()) turns_.push_back(taken);
        return turn;
    }
    return std::nullopt;
}

void ThreadPool::finish_turn(Owner queue) {
    const std::lock_guard lock(mutex_);
    const auto found = owners_.find(queue);
    if (--found->second.running == 0 && found->second.jobs.empty()) owners_.erase(found);
    // The owner may have had a job waiting for its share.
    if (waiting_ > 0) job_posted_.notify_one();
}

size_t ThreadPool::most_for_one_owner() const {
    if (sharing_ == Sharing::InOrder || most_threads_ == 1) return most_threads_;
    // One thread is left for other owners: of 4, one owner gets at most 3. A pool of one is
    // handled above, since a share of 0 would run nothing.
    return most_threads_ - 1;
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

    // Room for one item in the making and one ready per thread: 4 threads get at most 8 items
    // ahead of the taker.
    Relay relay(count, 2 * threads);
    const auto work = [&] {
        while (const auto index = relay.claim()) {
            std::exception_ptr failure;
            try {
                make(*index);
            } catch (...) {
                // Kept for wait_for to throw on the calling thread once this index is due, after
                // the earlier ones are taken.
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
        // Workers that wait for room must be woken before the vector's destructor joins them, or
        // it would never return.
        relay.stop();
        throw;
    }
}

}  // namespace quenro
