/*
 * Parks a coroutine until a notification, a deadline or a stop request, whichever comes first. All
 * three go through `State::wake`, which records the reason under the state's lock and, if a
 * coroutine is parked by then, posts its resumption to the pool it parked on. A wait with a limit
 * also enters its state in one process-wide set ordered by due time, which a single thread
 * watches. Parking and waking take the same lock, so whichever comes second sees what the other
 * left, and no wake-up is lost.
 */
#include "base/wakeup.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace quenro {

struct Wakeup::State {
    std::mutex mutex;
    // Never cleared once set, so a later wait on the same state ends at once with this reason.
    std::optional<Woken> reason;
    std::coroutine_handle<> parked;
    ThreadPool* pool = nullptr;
    ThreadPool::Owner owner = 0;  // Whose work goes on once woken.

    // The first reason wins.
    bool wake(Woken why) {
        const std::lock_guard lock(mutex);
        if (reason) return false;
        reason = why;
        // Posted rather than resumed here: `await_resume` takes the mutex that this thread still
        // holds.
        if (parked) pool->post([coroutine = parked] { coroutine.resume(); }, owner);
        return true;
    }
};

namespace {

using State = Wakeup::State;

// The one thread that ends all waits whose time is up.
class Deadlines {
public:
    static Deadlines& instance() {
        static Deadlines deadlines;
        return deadlines;
    }

    void add(Instant due, State& state) {
        const std::lock_guard lock(mutex_);
        if (waits_.empty() || due < waits_.begin()->first) earlier_added_.notify_one();
        waits_.emplace(due, &state);
    }

    // Once this returns, `state` won't be touched.
    void remove(Instant due, State& state) {
        const std::lock_guard lock(mutex_);
        waits_.erase({due, &state});
    }

    ~Deadlines() {
        const std::lock_guard lock(mutex_);
        closing_ = true;
        earlier_added_.notify_one();
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!closing_) {
            if (waits_.empty()) {
                earlier_added_.wait(lock);
            } else if (const auto due = waits_.begin()->first; due > Clock::now()) {
                earlier_added_.wait_until(lock, due);
            } else {
                // The entry leaves the set before the wake, and `mutex_` stays held during it, so
                // `remove` can't return while the state is still in use here.
                waits_.extract(waits_.begin()).value().second->wake(Woken::TimedOut);
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable earlier_added_;
    std::set<std::pair<Instant, State*>> waits_;
    bool closing_ = false;
    // Declared last, so that the thread starts after the members it uses and is joined before they
    // are destroyed.
    std::jthread thread_{[this] { watch(); }};
};

struct Park : std::suspend_always {
    State& state;

    bool await_suspend(std::coroutine_handle<> self) const {
        const std::lock_guard lock(state.mutex);
        if (state.reason) return false;
        state.parked = self;
        state.pool = ThreadPool::current();
        state.owner = ThreadPool::current_owner();
        return true;
    }

    // Taking the lock also waits until whoever woke us has let go of the state.
    Woken await_resume() const {
        const std::lock_guard lock(state.mutex);
        return *state.reason;
    }
};

Task<Woken> park(std::shared_ptr<State> state, Duration limit, std::stop_token stop) {
    const std::stop_callback on_stop(stop, [&state] { state->wake(Woken::Stopped); });
    // Adding `Duration::max()` to the present time would overflow, so an unlimited wait enters no
    // deadline.
    if (limit == Wakeup::no_limit) co_return co_await Park{{}, *state};

    const auto due = Clock::now() + limit;
    Deadlines::instance().add(due, *state);
    const auto reason = co_await Park{{}, *state};
    // Needed whatever the reason was: after a notification or a stop, the set still holds a raw
    // pointer to a state that may soon be gone.
    Deadlines::instance().remove(due, *state);
    co_return reason;
}

}  // namespace

Wakeup::Wakeup() : state_(std::make_shared<State>()) {}

bool Wakeup::notify() const {
    return state_->wake(Woken::Notified);
}

Task<Woken> Wakeup::wait(Duration limit, std::stop_token stop) const {
    return park(state_, limit, std::move(stop));
}

Task<Woken> sleep_for(Duration time, std::stop_token stop) {
    return Wakeup().wait(time, std::move(stop));
}

}  // namespace quenro
