#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"

namespace quenro {

// Lets each key try so many times within a sliding window. It forgets a key whose tries have all left the window.
// Under a flood of new keys it forgets the oldest early, so as never to hold more than `most_keys`.
// For any number of threads.
class RateLimit {
public:
    static constexpr size_t most_keys = 100'000;

    explicit RateLimit(Duration window) : window_(window) {}

    // Records a try, unless `key` has made `most` within the window already. A refused try doesn't count.
    [[nodiscard]] bool allows(std::string_view key, size_t most = 1, Instant now = Clock::now());

    // For a rule that counts only the tries that fail. A try is recorded as it begins, before it is examined, so that
    // many at once can't all pass; `settle` then forgets it if it succeeded. `Wait` means that only tries still being
    // examined stand in the way, which may yet be forgotten.
    enum class Admission { Admitted, Refused, Wait };
    enum class Outcome { Failed, Succeeded };
    [[nodiscard]] Admission admit(std::string_view key, size_t most, Instant now = Clock::now());
    // Once for each admitted try.
    void settle(std::string_view key, Outcome outcome);

    size_t key_count() const;

private:
    void sweep(Instant now);

    const Duration window_;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Instant>, std::less<>> tries_;
    // Of the admitted tries, those not yet settled.
    std::map<std::string, size_t, std::less<>> unsettled_;
    size_t next_sweep_size_ = 0;
};

}  // namespace quenro
