#include "net/server/request_waits.h"

namespace quenro {

RequestWaits::~RequestWaits() {
    for (auto& [client, waits] : by_client_) {
        for (auto& kind : waits) kind.clear();
    }
    for (auto& waits : waiting_) waits.clear();
}

void RequestWaits::enter(RequestWait& wait, WaitKind kind) {
    const std::lock_guard lock(mutex_);
    // Entered in the order of time, so each list stays in that order.
    wait.since = Clock::now();
    wait.kind = kind;
    wait.given_up = false;
    const auto index = static_cast<size_t>(kind);
    waiting_.at(index).push_back(wait);
    if (wait.client != nullptr) by_client_[wait.client].at(index).push_back(wait);
}

void RequestWaits::leave(RequestWait& wait) {
    const std::lock_guard lock(mutex_);
    remove(wait);
    wait.given_up = false;
}

void RequestWaits::remove(RequestWait& wait) {
    if (!wait.is_linked()) return;
    const auto index = static_cast<size_t>(wait.kind);
    auto& waits = waiting_.at(index);
    waits.erase(waits.iterator_to(wait));
    if (wait.client == nullptr) return;

    const auto found = by_client_.find(wait.client);
    auto& of_client = found->second;
    of_client.at(index).erase(of_client.at(index).iterator_to(wait));
    if (of_client[0].empty() && of_client[1].empty()) by_client_.erase(found);
}

// One that is being destroyed is leaving anyway, and gives nothing.
std::weak_ptr<Connection> RequestWaits::give_up(RequestWait& wait) {
    remove(wait);
    wait.given_up = true;
    return wait.connection;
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
            auto given_up = give_up(waits.front());
            if (!given_up.expired()) return given_up;
        }
    }
    return {};
}

std::weak_ptr<Connection> RequestWaits::take_first_of(const AddressShare& client) {
    const std::lock_guard lock(mutex_);
    // Each wait taken may remove the client's lists.
    while (true) {
        const auto found = by_client_.find(&client);
        if (found == by_client_.end()) return {};
        auto& waits = found->second[0].empty() ? found->second[1] : found->second[0];
        auto given_up = give_up(waits.front());
        if (!given_up.expired()) return given_up;
    }
}

std::optional<RequestWaits::First> RequestWaits::first_of(const AddressShare& client) {
    const std::lock_guard lock(mutex_);
    const auto found = by_client_.find(&client);
    if (found == by_client_.end()) return std::nullopt;
    const auto& waits = found->second[0].empty() ? found->second[1] : found->second[0];
    return First{.kind = waits.front().kind, .since = waits.front().since};
}

bool RequestWaits::was_given_up(const RequestWait& wait) {
    const std::lock_guard lock(mutex_);
    return wait.given_up;
}

}  // namespace quenro
