#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/clock.h"

namespace quenro {

// Threads that run jobs in the order they were posted. All but the first are started only when a job would
// otherwise wait, and then stay.
//
// A pool may share its threads among the owners of its jobs instead: each owner's jobs run in the order they were
// posted, owners take turns, and while there are two threads or more, no owner holds all of them, so that another's
// job never waits for a crowd of one owner's to end.
class ThreadPool {
public:
    using Job = std::move_only_function<void()>;
    // Whose work a job is: 0 for work of nobody's in particular, which is one owner too.
    using Owner = uint64_t;
    enum class Sharing : uint8_t { InOrder, AmongOwners };

    // `name` is what `top` and debuggers show for the threads.
    ThreadPool(std::string name, size_t most_threads, Sharing sharing = Sharing::InOrder);
    // Runs what is still queued. No coroutine may be parked on the pool by then.
    ~ThreadPool();

    // From any thread. An exception that leaves the job is logged.
    void post(Job job, Owner owner);
    // For the owner of the job that the calling thread runs, if any.
    void post(Job job) { post(std::move(job), current_owner()); }

    // The pool that the calling thread belongs to, or null.
    static ThreadPool* current();
    // The owner of the job that the calling thread runs; 0 outside a pool.
    static Owner current_owner();

    // Counts a spawned task for as long as it lives, also while it is parked or on another pool.
    using TaskCount = std::shared_ptr<void>;
    TaskCount count_task();
    // Whether every spawned task ended within `limit`.
    bool wait_for_tasks(Duration limit);

private:
    struct Turn {
        Job job;
        Owner owner = 0;
    };
    // The jobs that take turns as one owner's: those of the owner, or all of a pool that keeps order.
    struct Owned {
        std::deque<Turn> jobs;
        size_t running = 0;
    };

    void add_thread();
    void work();
    std::optional<Turn> next_job();
    std::optional<Turn> take_turn();
    void finish_turn(Owner queue);
    Owner queue_of(Owner owner) const { return sharing_ == Sharing::InOrder ? 0 : owner; }
    size_t most_for_one_owner() const;

    const std::string name_;
    const size_t most_threads_;
    const Sharing sharing_;
    std::mutex mutex_;
    std::condition_variable job_posted_;
    std::unordered_map<Owner, Owned> owners_;  // Those with jobs waiting or running.
    std::deque<Owner> turns_;                  // Those with jobs waiting, in the order of their turns.
    size_t waiting_ = 0;
    std::condition_variable tasks_ended_;
    size_t task_count_ = 0;
    size_t idle_threads_ = 0;
    bool closing_ = false;
    std::vector<std::jthread> threads_;
};

// Calls `make` with each index below `count` on up to `threads` threads of its own, and `take` on the calling thread
// with each index in turn, as soon as it is made. At most twice `threads` indexes beyond the last one taken are made
// ahead of it. When `take` returns false, no index is started any more, and the call returns once the ones in hand
// are made. An exception from `make` is thrown here when its index's turn comes; one from `take` at once.
// With one thread, each index is made and then taken on the calling thread alone.
void make_in_order(std::size_t count, std::size_t threads, const std::function<void(std::size_t index)>& make,
                   const std::function<bool(std::size_t index)>& take);

}  // namespace quenro
