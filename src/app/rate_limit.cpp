/*
 * Limits the tries of each key within a sliding window, and bounds how many keys are remembered,
 * in all and for each network, wider network and group. `allows` records a try at once; `admit`
 * records it on several keys together, and `settle` later takes it off again unless it failed.
 * These calls hold the mutex throughout, and the helpers below them rely on that. Entries and
 * shares point at each other, so an entry has to leave through `erase`. Room is made before keys
 * are looked up, as it may erase entries.
 */
#include "app/rate_limit.h"

#include <algorithm>

namespace quenro {
namespace {

// A full table forgets this part of itself at once, so that making room costs a constant time for each newcomer.
constexpr size_t share_freed_when_full = 4;

// A table or share that could free less than that part of itself, being nearly all locks, looks again at most this
// often, so that a flood of newcomers costs little each: else each would look through it all to free a key or two.
constexpr auto look_again_when_stuck = std::chrono::seconds(1);

// Keeps the keys of the try at hand from being forgotten to make room for that same try.
bool is_among(std::span<const RateLimit::Key> keys, std::string_view name) {
    return std::ranges::any_of(keys, [&](const RateLimit::Key& key) { return key.name == name; });
}

}  // namespace

bool RateLimit::allows(const Key& key, Instant now) {
    const std::lock_guard lock(mutex_);
    make_room(std::span(&key, 1), now);
    auto* entry = find_or_add(key, now);
    // Neither the table nor the key's shares had room, so the try passes without being recorded.
    if (!entry) return true;
    // A refused try isn't recorded, so trying on doesn't lengthen the lock.
    if (entry->is_locked()) return false;
    entry->tries.push_back(now);
    return true;
}

bool RateLimit::allows(std::string_view key, size_t most, Instant now) {
    // The key is its own network, so different keys don't compete for one network's share.
    return allows({.name = std::string(key), .network = std::string(key), .most = most}, now);
}

RateLimit::Admission RateLimit::admit(std::span<const Key> keys, Instant now) {
    const std::lock_guard lock(mutex_);
    // Room is made for all of them before any is looked up, so that making it forgets none of them.
    make_room(keys, now);
    // Nothing below erases an entry, so these pointers hold until the call ends.
    std::vector<Entry*> found;
    for (const auto& key : keys) found.push_back(find_or_add(key, now));
    // All keys are checked before any try is recorded: a refusal by the last leaves no try on the
    // first.
    for (size_t index = 0; index < keys.size(); ++index) {
        if (!found[index] || !found[index]->is_locked()) continue;
        // Tries that are still unsettled may yet succeed and be taken off, so the caller is told
        // to wait; with none, only time frees the key.
        return {.verdict = found[index]->unsettled > 0 ? Verdict::Wait : Verdict::Refused, .refused_by = index};
    }
    Admission admitted{.verdict = Verdict::Admitted};
    for (auto* entry : found) {
        // In the order of `keys`; false where there was no room for the key.
        admitted.recorded.push_back(entry != nullptr);
        if (!entry) continue;
        entry->tries.push_back(now);
        // Keeps the entry from being dropped as empty, even when its tries grow too old before
        // `settle` comes.
        ++entry->unsettled;
    }
    return admitted;
}

void RateLimit::settle(std::span<const Key> keys, Outcome outcome) {
    const std::lock_guard lock(mutex_);
    for (const auto& key : keys) {
        const auto found = entries_.find(key.name);
        // A key that had no room, or has been forgotten since, has nothing to settle.
        if (found == entries_.end()) continue;
        auto& entry = found->second;
        if (entry.unsettled > 0) --entry.unsettled;
        if (outcome == Outcome::Failed) continue;
        // Honest successes leave no trace.
        if (!entry.tries.empty()) entry.tries.pop_back();
        // Dropped at once and not at the next sweep, but only when no other try on it is still
        // open.
        if (entry.tries.empty() && entry.unsettled == 0) static_cast<void>(erase(found));
    }
}

Duration RateLimit::time_until_free(const Key& key, Instant now) const {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(key.name);
    if (found == entries_.end()) return Duration::zero();
    // Tries that are too old may still be among these; the result is then negative and counts as
    // zero.
    const auto& tries = found->second.tries;
    if (tries.size() < key.most) return Duration::zero();
    // The try whose leaving makes room.
    const auto freeing = tries[tries.size() - key.most];
    // With at most 3 in 60 seconds, tries at 0, 10, 20 and 30 and now at 40, the one at 10
    // decides: 10 + 60 - 40 = 30 seconds.
    return std::max(Duration::zero(), freeing + window_ - now);
}

size_t RateLimit::key_count() const {
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

RateLimit::Entry* RateLimit::find_or_add(const Key& key, Instant now) {
    // Capped to 32 bits, so that the products in `forget_least` fit into 64.
    const auto most = static_cast<uint32_t>(std::min<size_t>(key.most, UINT32_MAX));
    if (const auto found = entries_.find(key.name); found != entries_.end()) {
        forget_old_tries(found->second, now);
        // The limit of the latest call holds, also for tries made under another.
        found->second.most = most;
        return &found->second;
    }
    if (entries_.size() >= bounds_.most_keys || !has_share_for(key)) return nullptr;

    auto& added = *entries_.try_emplace(key.name, Entry{.most = most}).first;
    const std::array<const std::string*, share_count> names{&key.network, &key.wider_network, &key.group};
    // Links both ways: the entry knows its share and its place in the share's list, and the list
    // points back. `erase` needs both to agree.
    for (size_t share = 0; share < share_count; ++share) {
        if (names[share]->empty()) continue;
        auto& holding = *holdings_[share].try_emplace(*names[share]).first;
        added.second.shares[share] = &holding;
        added.second.places[share] = static_cast<uint32_t>(holding.second.keys.size());
        holding.second.keys.push_back(&added);
    }
    return &added.second;
}

// Network, wider network, group: the same order as in each `names` array, since a share is known
// by its number alone.
size_t RateLimit::most_keys_in(size_t share) const {
    const std::array most{bounds_.most_keys_per_network, bounds_.most_keys_per_wider_network,
                          bounds_.most_keys_per_group};
    return most.at(share);
}

// Asks every share that the key names before anything is added, so a key enters all of them or
// none.
bool RateLimit::has_share_for(const Key& key) const {
    const std::array<const std::string*, share_count> names{&key.network, &key.wider_network, &key.group};
    for (size_t share = 0; share < share_count; ++share) {
        if (names[share]->empty()) continue;
        const auto held = holdings_[share].find(*names[share]);
        if (held != holdings_[share].end() && held->second.keys.size() >= most_keys_in(share)) return false;
    }
    return true;
}

void RateLimit::forget_old_tries(Entry& entry, Instant now) const {
    // A try exactly one window old is gone, which agrees with `time_until_free` giving zero then.
    std::erase_if(entry.tries, [&](Instant tried) { return now - tried >= window_; });
}

RateLimit::Entries::iterator RateLimit::erase(Entries::iterator entry) {
    for (size_t share = 0; share < share_count; ++share) {
        auto* const holding = entry->second.shares[share];
        if (!holding) continue;
        // The last of the share's keys takes the place of this one.
        auto& keys = holding->second.keys;
        const auto place = entry->second.places[share];
        // From A, B, C, erasing A at 0 puts C there, and C's place becomes 0. No other key moves,
        // so the cost doesn't grow with the share.
        keys[place] = keys.back();
        keys[place]->second.places[share] = place;
        keys.pop_back();
        if (keys.empty()) holdings_[share].erase(holdings_[share].find(holding->first));
    }
    return entries_.erase(entry);
}

void RateLimit::erase(Held* entry) {
    static_cast<void>(erase(entries_.find(entry->first)));
}

// Sweeping each time the table has doubled costs a constant time for each try, and so does a full table's or share's,
// which forgets a part of itself at once.
void RateLimit::make_room(std::span<const Key> keys, Instant now) {
    const auto is_new = [&](const Key& key) { return !entries_.contains(key.name); };
    const auto newcomers = static_cast<size_t>(std::ranges::count_if(keys, is_new));
    if (newcomers == 0) return;
    if (entries_.size() + newcomers > bounds_.most_keys) {
        // While stuck, the sweep is skipped, and a newcomer that finds the table full goes
        // unrecorded.
        const bool stuck_lately = stuck_at_ && now - *stuck_at_ < look_again_when_stuck;
        if (!stuck_lately) sweep(now, newcomers, keys);
    } else if (entries_.size() >= next_sweep_size_) {
        // Drops only entries without tries; no key is forgotten for room here.
        sweep(now, 0);
    }
    for (const auto& key : keys) {
        // Asked afresh, as the sweep may have dropped one of the try's own keys that had no tries
        // left.
        if (!is_new(key)) continue;
        const std::array<const std::string*, share_count> names{&key.network, &key.wider_network, &key.group};
        for (size_t share = 0; share < share_count; ++share) {
            if (!names[share]->empty()) make_room_in(share, *names[share], keys, now);
        }
    }
}

void RateLimit::make_room_in(size_t share, std::string_view name, std::span<const Key> trying, Instant now) {
    const auto found = holdings_[share].find(name);
    const auto most = most_keys_in(share);
    // Room enough for all of the try's keys, however many of them are new.
    if (found == holdings_[share].end() || found->second.keys.size() + trying.size() <= most) return;
    auto& holding = found->second;
    if (holding.stuck_at && now - *holding.stuck_at < look_again_when_stuck) return;

    auto& candidates = candidates_;
    candidates.clear();
    // Erased only after the loop, since `erase` reorders the list that the loop walks.
    std::vector<Held*> left;
    for (auto* const held : holding.keys) {
        auto& entry = held->second;
        if (is_among(trying, held->first)) continue;
        forget_old_tries(entry, now);
        if (entry.tries.empty() && entry.unsettled == 0) {
            // Reading the last try needs one to be there, so `may_be_forgotten` has to be false
            // for an entry that has only unsettled ones left.
            left.push_back(held);
        } else if (entry.may_be_forgotten()) {
            candidates.push_back({.entry = held,
                                  .tries = static_cast<uint32_t>(entry.tries.size()),
                                  .most = entry.most,
                                  .last_try = entry.tries.back()});
        }
    }
    // With 40 allowed and 2 keys trying, 10 are wanted; if 4 have no tries left, 6 more are
    // forgotten. With only 3 candidates that makes 7, and the share counts as stuck.
    const auto room_wanted = std::max<size_t>(trying.size(), most / share_freed_when_full);
    const auto to_forget = std::min(candidates.size(), room_wanted - std::min(room_wanted, left.size()));
    // Noted before the erasing, after which `holding` may no longer exist.
    if (left.size() + to_forget < room_wanted) {
        holding.stuck_at = now;
    } else {
        holding.stuck_at.reset();
    }
    // The share itself goes once its last key does.
    for (auto* const entry : left) erase(entry);
    forget_least(candidates, to_forget);
}

// `count` is at most the number of candidates. Afterwards the list still points at erased entries,
// so each user clears it first.
void RateLimit::forget_least(std::vector<Candidate>& candidates, size_t count) {
    if (count == 0) return;
    // The furthest from its limit first, and of those the one tried longest ago.
    const auto matters_less = [](const Candidate& one, const Candidate& other) {
        // Compares tries / most without dividing: 1 of 10 against 2 of 5 gives 5 against 20, so
        // the first goes sooner.
        const auto one_share = uint64_t{one.tries} * other.most;
        const auto other_share = uint64_t{other.tries} * one.most;
        return one_share != other_share ? one_share < other_share : one.last_try < other.last_try;
    };
    const auto last = candidates.begin() + static_cast<std::ptrdiff_t>(count);
    // Only splits the least from the rest, which is cheaper than sorting them all.
    std::ranges::nth_element(candidates, last, matters_less);
    for (auto candidate = candidates.begin(); candidate != last; ++candidate) erase(candidate->entry);
}

// With `room_needed` at zero, this only clears out what is too old; otherwise it also forgets live
// keys until the goal is met.
void RateLimit::sweep(Instant now, size_t room_needed, std::span<const Key> trying) {
    auto& candidates = candidates_;
    candidates.clear();
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        auto& held = entry->second;
        forget_old_tries(held, now);
        if (held.tries.empty() && held.unsettled == 0) {
            entry = erase(entry);
            continue;
        }
        if (room_needed > 0 && held.may_be_forgotten() && !is_among(trying, entry->first)) {
            candidates.push_back({.entry = &*entry,
                                  .tries = static_cast<uint32_t>(held.tries.size()),
                                  .most = held.most,
                                  .last_try = held.tries.back()});
        }
        ++entry;
    }

    const auto most = bounds_.most_keys;
    // With 1000 allowed and 2 needed, the goal is 750, so 990 remaining entries lose 240 if there
    // are as many candidates.
    const auto goal = most - std::min(most, std::max(room_needed, most / share_freed_when_full));
    forget_least(candidates, std::min(candidates.size(), entries_.size() > goal ? entries_.size() - goal : 0));

    if (room_needed > 0 && entries_.size() > goal) {
        stuck_at_ = now;
    } else if (room_needed > 0) {
        stuck_at_.reset();
    }
    // Twice what is left, but at least 1024: after a sweep that leaves 3000, the next one for old
    // tries comes at 6000.
    next_sweep_size_ = std::max<size_t>(1024, 2 * entries_.size());
}

}  // namespace quenro
