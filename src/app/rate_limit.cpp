#include "app/rate_limit.h"

#include <algorithm>

namespace quenro {

bool RateLimit::allows(const Key& key, Instant now) {
    const std::lock_guard lock(mutex_);
    auto* entry = find_or_add(key, now);
    if (!entry || entry->tries.size() >= key.most) return false;
    entry->tries.push_back(now);
    return true;
}

bool RateLimit::allows(std::string_view key, size_t most, Instant now) {
    return allows({.name = std::string(key), .network = std::string(key), .most = most}, now);
}

RateLimit::Admission RateLimit::admit(std::span<const Key> keys, Instant now) {
    const std::lock_guard lock(mutex_);
    std::vector<Entry*> found;
    for (const auto& key : keys) {
        auto* entry = find_or_add(key, now);
        if (!entry) return {.verdict = Verdict::Full};
        found.push_back(entry);
    }
    for (size_t index = 0; index < keys.size(); ++index) {
        if (found[index]->tries.size() < keys[index].most) continue;
        return {.verdict = found[index]->unsettled > 0 ? Verdict::Wait : Verdict::Refused, .refused_by = index};
    }
    for (auto* entry : found) {
        entry->tries.push_back(now);
        ++entry->unsettled;
    }
    return {.verdict = Verdict::Admitted};
}

void RateLimit::settle(std::span<const Key> keys, Outcome outcome) {
    const std::lock_guard lock(mutex_);
    for (const auto& key : keys) {
        const auto found = entries_.find(key.name);
        if (found == entries_.end()) continue;
        auto& entry = found->second;
        if (entry.unsettled > 0) --entry.unsettled;
        if (outcome == Outcome::Failed) continue;
        // Honest successes leave no trace.
        if (!entry.tries.empty()) entry.tries.pop_back();
        if (entry.tries.empty() && entry.unsettled == 0) static_cast<void>(erase(found));
    }
}

Duration RateLimit::time_until_free(const Key& key, Instant now) const {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(key.name);
    if (found == entries_.end()) return Duration::zero();
    const auto& tries = found->second.tries;
    if (tries.size() < key.most) return Duration::zero();
    // The try whose leaving makes room.
    const auto freeing = tries[tries.size() - key.most];
    return std::max(Duration::zero(), freeing + window_ - now);
}

size_t RateLimit::key_count() const {
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

RateLimit::Entry* RateLimit::find_or_add(const Key& key, Instant now) {
    if (const auto found = entries_.find(key.name); found != entries_.end()) {
        forget_old_tries(found->second, now);
        return &found->second;
    }
    sweep_if_due(now);
    if (!has_room_for(key)) return nullptr;
    ++keys_of_network_[key.network];
    if (!key.wider_network.empty()) ++keys_of_network_[key.wider_network];
    const Entry entry{.network = key.network, .wider_network = key.wider_network};
    return &entries_.try_emplace(key.name, entry).first->second;
}

bool RateLimit::has_room_for(const Key& key) const {
    const auto has_room_in = [&](const std::string& network, size_t most) {
        const auto held = keys_of_network_.find(network);
        return held == keys_of_network_.end() || held->second < most;
    };
    return entries_.size() < bounds_.most_keys && has_room_in(key.network, bounds_.most_keys_per_network) &&
           (key.wider_network.empty() || has_room_in(key.wider_network, bounds_.most_keys_per_wider_network));
}

void RateLimit::forget_key_of(const std::string& network) {
    const auto held = keys_of_network_.find(network);
    if (held != keys_of_network_.end() && --held->second == 0) keys_of_network_.erase(held);
}

void RateLimit::forget_old_tries(Entry& entry, Instant now) const {
    std::erase_if(entry.tries, [&](Instant tried) { return now - tried >= window_; });
}

RateLimit::Entries::iterator RateLimit::erase(Entries::iterator entry) {
    forget_key_of(entry->second.network);
    if (!entry->second.wider_network.empty()) forget_key_of(entry->second.wider_network);
    return entries_.erase(entry);
}

// Sweeping each time the table has doubled costs a constant time for each try. A full table is swept at most once a
// second, so that a flood of newcomers it refuses costs little each.
void RateLimit::sweep_if_due(Instant now) {
    const bool is_full = entries_.size() >= bounds_.most_keys;
    const bool has_grown = entries_.size() >= next_sweep_size_;
    const bool swept_lately = last_sweep_ && now - *last_sweep_ < std::chrono::seconds(1);
    if (!has_grown && (!is_full || swept_lately)) return;

    for (auto entry = entries_.begin(); entry != entries_.end();) {
        auto& held = entry->second;
        forget_old_tries(held, now);
        entry = held.tries.empty() && held.unsettled == 0 ? erase(entry) : std::next(entry);
    }
    next_sweep_size_ = std::max<size_t>(1024, 2 * entries_.size());
    last_sweep_ = now;
}

}  // namespace quenro
