#include "app/rate_limit.h"

namespace quenro {

bool RateLimit::allows(std::string_view key, size_t most, Instant now) {
    const std::lock_guard lock(mutex_);
    if (tries_.size() >= next_sweep_size_) sweep(now);

    auto& tries = tries_[std::string(key)];
    std::erase_if(tries, [&](Instant tried) { return now - tried >= window_; });
    if (tries.size() >= most) return false;
    tries.push_back(now);
    return true;
}

RateLimit::Admission RateLimit::admit(std::string_view key, size_t most, Instant now) {
    const std::lock_guard lock(mutex_);
    if (tries_.size() >= next_sweep_size_) sweep(now);

    auto& tries = tries_[std::string(key)];
    std::erase_if(tries, [&](Instant tried) { return now - tried >= window_; });
    const auto unsettled = unsettled_.find(key);
    if (tries.size() >= most) return unsettled == unsettled_.end() ? Admission::Refused : Admission::Wait;
    tries.push_back(now);
    ++unsettled_[std::string(key)];
    return Admission::Admitted;
}

void RateLimit::settle(std::string_view key, Outcome outcome) {
    const std::lock_guard lock(mutex_);
    if (const auto unsettled = unsettled_.find(key); unsettled != unsettled_.end() && --unsettled->second == 0) {
        unsettled_.erase(unsettled);
    }
    const auto found = tries_.find(key);
    if (outcome == Outcome::Succeeded && found != tries_.end() && !found->second.empty()) found->second.pop_back();
}

size_t RateLimit::key_count() const {
    const std::lock_guard lock(mutex_);
    return tries_.size();
}

// Sweeping each time the table has doubled costs a constant time for each try.
void RateLimit::sweep(Instant now) {
    auto memory = window_;
    do {
        std::erase_if(tries_,
                      [&](const auto& entry) { return entry.second.empty() || now - entry.second.back() >= memory; });
        memory /= 2;
    } while (tries_.size() > most_keys / 2 && memory > Duration::zero());
    next_sweep_size_ = 2 * tries_.size();
}

}  // namespace quenro
