#include "net/server/request_waits.h"

namespace quenro {

RequestWaits::~RequestWaits() {
    for (auto& waits : waiting_) waits.clear();
}

void RequestWaits::enter(RequestWait& wait, WaitKind kind) {
    const std::lock_guard lock(mutex_);
    // Entered in the order of time, so each list stays in that order.
    wait.since = Clock::now();
    wait.kind = kind;
    wait.given_up = false;
    waiting_.at(static_cast<size_t>(kind)).push_back(wait);
}

void RequestWaits::leave(RequestWait& wait) {
    const std::lock_guard lock(mutex_);
    if (wait.is_linked()) {
        auto& waits = waiting_.at(static_cast<size_t>(wait.kind));
        waits.erase(waits.iterator_to(wait));
    }
    wait.given_up = false;
}

std::optional<RequestWaits::First> RequestWaits::first() {
    const std::lock_guard lock(mutex_);
    for (const auto& waits : waiting_) {
        if (!waits.empty()) return First{.kind = waits.front().kind, .since = waits.front().since};
    }
    return std::nullopt;
}

std::weak_ptr<Connection> RequestWaits::take_first() {
    const std::lock_guard lock(mutex_);
    for (auto& waits : waiting_) {
        while (!waits.empty()) {
            auto& wait = waits.front();
            waits.pop_front();
            wait.given_up = true;
            // One that is being destroyed is leaving anyway.
            if (!wait.connection.expired()) return wait.connection;
        }
    }
    return {};
}

bool RequestWaits::was_given_up(const RequestWait& wait) {
    const std::lock_guard lock(mutex_);
    return wait.given_up;
}

}  // namespace quenro
