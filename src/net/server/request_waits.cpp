#include "net/server/request_waits.h"

namespace quenro {

RequestWaits::~RequestWaits() {
    waiting_.clear();
}

void RequestWaits::enter(RequestWait& wait) {
    const std::lock_guard lock(mutex_);
    // Entered in the order of time, so the list stays in that order.
    wait.since = Clock::now();
    wait.given_up = false;
    waiting_.push_back(wait);
}

void RequestWaits::leave(RequestWait& wait) {
    const std::lock_guard lock(mutex_);
    if (wait.is_linked()) waiting_.erase(waiting_.iterator_to(wait));
    wait.given_up = false;
}

std::optional<Instant> RequestWaits::oldest() {
    const std::lock_guard lock(mutex_);
    if (waiting_.empty()) return std::nullopt;
    return waiting_.front().since;
}

std::weak_ptr<Connection> RequestWaits::take_oldest() {
    const std::lock_guard lock(mutex_);
    while (!waiting_.empty()) {
        auto& wait = waiting_.front();
        waiting_.pop_front();
        wait.given_up = true;
        // One that is being destroyed is leaving anyway.
        if (!wait.connection.expired()) return wait.connection;
    }
    return {};
}

bool RequestWaits::was_given_up(const RequestWait& wait) {
    const std::lock_guard lock(mutex_);
    return wait.given_up;
}

}  // namespace quenro
