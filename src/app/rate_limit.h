#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/clock.h"

namespace quenro {

// Counts tries by key within a sliding window, in a table of bounded size. Each key is charged to the network of the
// client that made it, to a wider network around it where there is one, and to a group where there is one (such as
// one account's known browsers); each may hold only its share of the table, so that a flood of new keys from one
// place fills that share and no more.
//
// A full table, or a full share, makes room for a newcomer from the keys that matter least: those furthest from their
// limits, and of those the ones tried longest ago; a share only from its own keys. A key at its limit (a lock) and one
// whose try is still being examined are never forgotten, so a lock always lasts its whole time. Pushing out a key that
// is near its limit takes a table's worth of keys nearer still, which costs far more tries than it saves.
//
// Only a key at its limit refuses. A new key that finds no room even so, in a table or share full of locks, goes
// uncounted, so that a crowd's locks shut out nobody else; what counts the try elsewhere still holds.
// For any number of threads.
class RateLimit {
public:
    struct Bounds {
        size_t most_keys = 100'000;
        size_t most_keys_per_network = 1'000;
        size_t most_keys_per_wider_network = 10'000;
        size_t most_keys_per_group = 5;
    };

    // A key, the network that it is charged to, and how many tries it may make within the window.
    struct Key {
        std::string name;
        std::string network;
        size_t most = 1;
        // Such as the /48 of an IPv6 /64; none when empty.
        std::string wider_network{};
        // A narrower share within the network; none when empty.
        std::string group{};
    };

    explicit RateLimit(Duration window) : RateLimit(window, Bounds{}) {}
    RateLimit(Duration window, Bounds bounds) : window_(window), bounds_(bounds) {}

    // Records a try, unless the key has made `most` within the window already; a new key that finds no room is
    // allowed uncounted. A refused try doesn't count.
    [[nodiscard]] bool allows(const Key& key, Instant now = Clock::now());
    // The same for a key that is its own network.
    [[nodiscard]] bool allows(std::string_view key, size_t most = 1, Instant now = Clock::now());

    // For a rule that counts only the tries that fail. A try is recorded under each of its keys as it begins, before
    // it is examined, so that many at once can't all pass; `settle` then forgets it if it succeeded. `Wait` means that
    // only tries still being examined stand in the way, which may yet be forgotten.
    enum class Verdict { Admitted, Refused, Wait };
    struct Admission {
        Verdict verdict;
        // Of a refusal, the key that refused.
        size_t refused_by = 0;
        // Of an admission, whether each key counts the try; a new key that found no room doesn't.
        std::vector<bool> recorded{};
    };
    enum class Outcome { Failed, Succeeded };
    [[nodiscard]] Admission admit(std::span<const Key> keys, Instant now = Clock::now());
    // Once for each admitted try, with the keys that recorded it.
    void settle(std::span<const Key> keys, Outcome outcome);

    // How long until the key may try again; zero when it may now.
    Duration time_until_free(const Key& key, Instant now = Clock::now()) const;

    size_t key_count() const;

private:
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    struct Entry;
    using Held = std::pair<const std::string, Entry>;
    // The keys that one network, wider network or group holds.
    struct Share {
        std::vector<Held*> keys;
        // When it last found too few keys that it may forget.
        std::optional<Instant> stuck_at;
    };
    using Holdings = std::unordered_map<std::string, Share, TextHash, std::equal_to<>>;
    // The network, the wider network and the group, in that order.
    static constexpr size_t share_count = 3;

    struct Entry {
        std::vector<Instant> tries;
        // The shares that it is charged to, which stay where they are while they hold it; null for none.
        std::array<Holdings::value_type*, share_count> shares{};
        // Where it is in each share's keys.
        std::array<uint32_t, share_count> places{};
        uint32_t most = 1;
        uint32_t unsettled = 0;

        bool is_locked() const { return tries.size() >= most; }
        bool may_be_forgotten() const { return !is_locked() && unsettled == 0; }
    };
    using Entries = std::unordered_map<std::string, Entry, TextHash, std::equal_to<>>;
    // A key that a full table or share may forget.
    struct Candidate {
        Held* entry;
        uint32_t tries;
        uint32_t most;
        Instant last_try;
    };

    // Null when the key is new and there is no room for it; room is made beforehand, by `make_room`.
    Entry* find_or_add(const Key& key, Instant now);
    // Makes room for the new ones among `keys`, forgetting none of them.
    void make_room(std::span<const Key> keys, Instant now);
    // Makes room in a full share from its own keys, as a full table does from all of its keys.
    void make_room_in(size_t share, std::string_view name, std::span<const Key> trying, Instant now);
    size_t most_keys_in(size_t share) const;
    bool has_share_for(const Key& key) const;
    void forget_old_tries(Entry& entry, Instant now) const;
    Entries::iterator erase(Entries::iterator entry);
    void erase(Held* entry);
    // Forgets the keys whose tries have all left the window; a full table also forgets the least of the others, but
    // for those of the try under way.
    void sweep(Instant now, size_t room_needed, std::span<const Key> trying = {});
    // Forgets up to `count` of the candidates, those that matter least first.
    void forget_least(std::vector<Candidate>& candidates, size_t count);

    const Duration window_;
    const Bounds bounds_;
    mutable std::mutex mutex_;
    Entries entries_;
    std::array<Holdings, share_count> holdings_;
    // Kept from one sweep to the next, so that a full table's sweeps don't each ask for a large block anew.
    std::vector<Candidate> candidates_;
    size_t next_sweep_size_ = 1024;
    // When a full table last found too few keys that it may forget.
    std::optional<Instant> stuck_at_;
};

}  // namespace quenro
