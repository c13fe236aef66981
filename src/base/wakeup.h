#pragma once

#include <memory>
#include <stop_token>

#include "base/clock.h"
#include "base/task.h"

namespace quenro {

enum class Woken { Notified, TimedOut, Stopped };

// Wakes one parked coroutine, once. Copies are handles to the same wake-up.
//
// A notification that comes before the wait is kept. So nothing is missed by one who first hands out a copy,
// then looks whether there is anything to do, and then waits.
class Wakeup {
public:
    static constexpr Duration no_limit = Duration::max();

    Wakeup();

    // From any thread. Tells whether this call is the one that ends the wait.
    bool notify() const;

    // Parks the caller, which runs on a ThreadPool and goes on there.
    Task<Woken> wait(Duration limit = no_limit, std::stop_token stop = {}) const;

    bool operator==(const Wakeup&) const = default;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// Ends with `TimedOut`, or earlier with `Stopped`.
Task<Woken> sleep_for(Duration time, std::stop_token stop = {});

}  // namespace quenro
