#include "app/rate_limit.h"

#include <algorithm>

namespace quenro {
namespace {

// A full table forgets this part of itself at once, so that making room costs a constant time for each newcomer.
constexpr size_t share_freed_when_full = 4;

// A table full of keys that it may not forget looks again at most this often, so that a flood of newcomers that it
// lets through uncounted costs little each.
constexpr auto look_again_when_stuck = std::chrono::seconds(1);

}  // namespace

bool RateLimit::allows(const Key& key, Instant now) {
    const std::lock_guard lock(mutex_);
    if (!entries_.contains(key.name)) make_room(1, now);
    auto* entry = find_or_add(key, now);
    if (!entry) return true;
    if (entry->is_locked()) return false;
    entry->tries.push_back(now);
    return true;
}

bool RateLimit::allows(std::string_view key, size_t most, Instant now) {
    return allows({.name = std::string(key), .network = std::string(key), .most = most}, now);
}

RateLimit::Admission RateLimit::admit(std::span<const Key> keys, Instant now) {
    const std::lock_guard lock(mutex_);
    // Room is made for all of them before any is looked up, so that making it forgets none of them.
    make_room(std::ranges::count_if(keys, [&](const Key& key) { return !entries_.contains(key.name); }), now);
    std::vector<Entry*> found;
    for (const auto& key : keys) found.push_back(find_or_add(key, now));
    for (size_t index = 0; index < keys.size(); ++index) {
        if (!found[index] || !found[index]->is_locked()) continue;
        return {.verdict = found[index]->unsettled > 0 ? Verdict::Wait : Verdict::Refused, .refused_by = index};
    }
    Admission admitted{.verdict = Verdict::Admitted};
    for (auto* entry : found) {
        admitted.recorded.push_back(entry != nullptr);
        if (!entry) continue;
        entry->tries.push_back(now);
        ++entry->unsettled;
    }
    return admitted;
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
    const auto most = static_cast<uint32_t>(std::min<size_t>(key.most, UINT32_MAX));
    if (const auto found = entries_.find(key.name); found != entries_.end()) {
        forget_old_tries(found->second, now);
        found->second.most = most;
        return &found->second;
    }
    if (entries_.size() >= bounds_.most_keys || !has_share_for(key)) return nullptr;

    Entry entry{.most = most};
    const std::array<const std::string*, share_count> names{&key.network, &key.wider_network, &key.group};
    for (size_t share = 0; share < share_count; ++share) {
        if (names[share]->empty()) continue;
        entry.shares[share] = &*holdings_.try_emplace(*names[share], 0).first;
        ++entry.shares[share]->second;
    }
    return &entries_.try_emplace(key.name, std::move(entry)).first->second;
}

bool RateLimit::has_share_for(const Key& key) const {
    const auto has_room_in = [&](const std::string& share, size_t most) {
        if (share.empty()) return true;
        const auto held = holdings_.find(share);
        return held == holdings_.end() || held->second < most;
    };
    return has_room_in(key.network, bounds_.most_keys_per_network) &&
           has_room_in(key.wider_network, bounds_.most_keys_per_wider_network) &&
           has_room_in(key.group, bounds_.most_keys_per_group);
}

void RateLimit::forget_old_tries(Entry& entry, Instant now) const {
    std::erase_if(entry.tries, [&](Instant tried) { return now - tried >= window_; });
}

RateLimit::Entries::iterator RateLimit::erase(Entries::iterator entry) {
    for (auto* const share : entry->second.shares) {
        if (share && --share->second == 0) holdings_.erase(holdings_.find(share->first));
    }
    return entries_.erase(entry);
}

// Sweeping each time the table has doubled costs a constant time for each try, and so does a full table's, which
// forgets a part of itself at once.
void RateLimit::make_room(size_t newcomers, Instant now) {
    if (newcomers == 0) return;
    if (entries_.size() + newcomers > bounds_.most_keys) {
        const bool stuck_lately = stuck_at_ && now - *stuck_at_ < look_again_when_stuck;
        if (!stuck_lately) sweep(now, newcomers);
    } else if (entries_.size() >= next_sweep_size_) {
        sweep(now, 0);
    }
}

void RateLimit::sweep(Instant now, size_t room_needed) {
    auto& candidates = candidates_;
    candidates.clear();
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        auto& held = entry->second;
        forget_old_tries(held, now);
        if (held.tries.empty() && held.unsettled == 0) {
            entry = erase(entry);
            continue;
        }
        if (room_needed > 0 && !held.is_locked() && held.unsettled == 0) {
            candidates.push_back({.entry = entry,
                                  .tries = static_cast<uint32_t>(held.tries.size()),
                                  .most = held.most,
                                  .last_try = held.tries.back()});
        }
        ++entry;
    }

    const auto most = bounds_.most_keys;
    const auto goal = most - std::min(most, std::max(room_needed, most / share_freed_when_full));
    const auto to_forget = std::min(candidates.size(), entries_.size() > goal ? entries_.size() - goal : 0);
    if (to_forget > 0) {
        // The furthest from its limit first, and of those the one tried longest ago.
        const auto matters_less = [](const Candidate& one, const Candidate& other) {
            const auto one_share = uint64_t{one.tries} * other.most;
            const auto other_share = uint64_t{other.tries} * one.most;
            return one_share != other_share ? one_share < other_share : one.last_try < other.last_try;
        };
        const auto last = candidates.begin() + static_cast<std::ptrdiff_t>(to_forget);
        std::ranges::nth_element(candidates, last, matters_less);
        for (auto candidate = candidates.begin(); candidate != last; ++candidate) {
            static_cast<void>(erase(candidate->entry));
        }
    }

    if (room_needed > 0 && entries_.size() + room_needed > most) {
        stuck_at_ = now;
    } else if (room_needed > 0) {
        stuck_at_.reset();
    }
    next_sweep_size_ = std::max<size_t>(1024, 2 * entries_.size());
}

}  // namespace quenro
