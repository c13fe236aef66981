#include "net/server/request_waits.h"

#include <chrono>

#include "net/server/address_shares.h"

namespace quenro {
namespace {

// A connection just accepted or answered may have its next head on the way, which an honest client sends at once: a
// wait for a head is given up only once it has lasted a moment, and meanwhile no body is given up in its place.
constexpr Duration fresh_head = std::chrono::milliseconds(100);

bool is_fresh(const RequestWait& wait, Instant now) {
    return wait.kind == WaitKind::Head && now - wait.since < fresh_head;
}

// Of the waits of each kind, the list whose first is given up first, if any waits.
template <class Lists>
auto* first_list(Lists& lists) {
    for (auto& waits : lists) {
        if (!waits.empty()) return &waits;
    }
    return static_cast<decltype(&lists[0])>(nullptr);
}

// The same, but nothing while that first is a fresh head.
template <class Lists>
auto* list_to_give_up_from(Lists& lists, Instant now) {
    auto* waits = first_list(lists);
    return waits != nullptr && is_fresh(waits->front(), now) ? nullptr : waits;
}

// A listed wait's connection, and so its share, lives at least until the wait is left under the lock.
RequestWaits::First first_of_list(const RequestWait& first) {
    return {.kind = first.kind,
            .since = first.since,
            .is_fresh = is_fresh(first, Clock::now()),
            .client = first.client,
            .held = first.client != nullptr ? first.client->held() : AddressShare::connection_weight};
}

}  // namespace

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
    const auto* waits = first_list(waiting_);
    if (waits == nullptr) return std::nullopt;
    return first_of_list(waits->front());
}

std::weak_ptr<Connection> RequestWaits::take_first() {
    const std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    while (auto* waits = list_to_give_up_from(waiting_, now)) {
        auto given_up = give_up(waits->front());
        if (!given_up.expired()) return given_up;
    }
    return {};
}

std::weak_ptr<Connection> RequestWaits::take_first_of(const AddressShare& client) {
    const std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    // Each wait taken may remove the client's lists.
    while (true) {
        const auto found = by_client_.find(&client);
        if (found == by_client_.end()) return {};
        auto* waits = list_to_give_up_from(found->second, now);
        if (waits == nullptr) return {};
        auto given_up = give_up(waits->front());
        if (!given_up.expired()) return given_up;
    }
}

std::weak_ptr<Connection> RequestWaits::take_first_body_of(const AddressShare& client) {
    const std::lock_guard lock(mutex_);
    while (true) {
        const auto found = by_client_.find(&client);
        if (found == by_client_.end()) return {};
        auto& bodies = found->second.at(static_cast<size_t>(WaitKind::Body));
        if (bodies.empty()) return {};
        auto given_up = give_up(bodies.front());
        if (!given_up.expired()) return given_up;
    }
}

std::optional<RequestWaits::First> RequestWaits::first_of(const AddressShare& client) {
    const std::lock_guard lock(mutex_);
    const auto found = by_client_.find(&client);
    if (found == by_client_.end()) return std::nullopt;
    return first_of_list(first_list(found->second)->front());
}

std::weak_ptr<Connection> RequestWaits::take_first_body() {
    const std::lock_guard lock(mutex_);
    auto& bodies = waiting_.at(static_cast<size_t>(WaitKind::Body));
    while (!bodies.empty()) {
        auto given_up = give_up(bodies.front());
        if (!given_up.expired()) return given_up;
    }
    return {};
}

std::optional<RequestWaits::First> RequestWaits::first_body() {
    const std::lock_guard lock(mutex_);
    const auto& bodies = waiting_.at(static_cast<size_t>(WaitKind::Body));
    if (bodies.empty()) return std::nullopt;
    return first_of_list(bodies.front());
}

std::optional<RequestWaits::First> RequestWaits::first_body_of(const AddressShare& client) {
    const std::lock_guard lock(mutex_);
    const auto found = by_client_.find(&client);
    if (found == by_client_.end()) return std::nullopt;
    const auto& bodies = found->second.at(static_cast<size_t>(WaitKind::Body));
    if (bodies.empty()) return std::nullopt;
    return first_of_list(bodies.front());
}

bool RequestWaits::was_given_up(const RequestWait& wait) {
    const std::lock_guard lock(mutex_);
    return wait.given_up;
}

}  // namespace quenro
