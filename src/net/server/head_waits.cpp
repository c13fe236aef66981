#include "net/server/head_waits.h"

namespace quenro {

HeadWaits::~HeadWaits() {
    waiting_.clear();
}

void HeadWaits::enter(HeadWait& wait) {
    const std::lock_guard lock(mutex_);
    // Entered in the order of time, so the list stays in that order.
    wait.since = Clock::now();
    wait.given_up = false;
    waiting_.push_back(wait);
}

void HeadWaits::leave(HeadWait& wait) {
    const std::lock_guard lock(mutex_);
    if (wait.is_linked()) waiting_.erase(waiting_.iterator_to(wait));
    wait.given_up = false;
}

std::optional<Instant> HeadWaits::oldest() {
    const std::lock_guard lock(mutex_);
    if (waiting_.empty()) return std::nullopt;
    return waiting_.front().since;
}

std::weak_ptr<Connection> HeadWaits::take_oldest() {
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

bool HeadWaits::was_given_up(const HeadWait& wait) {
    const std::lock_guard lock(mutex_);
    return wait.given_up;
}

}  // namespace quenro
