#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace quenro {

// Bounds the mails or pushes that are under way. Any visitor can cause one, and each may last long when the other end
// hangs. No recipient gets all places, so a flood for one leaves room for the rest. For any number of threads.
class Outbox {
public:
    struct Limits {
        size_t in_all = 0;
        size_t per_recipient = 0;
    };

    // Given back when it goes.
    using Place = std::shared_ptr<void>;

    explicit Outbox(Limits limits) : limits_(limits) {}

    // Null when none is free.
    [[nodiscard]] Place try_take(const std::string& recipient);

private:
    const Limits limits_;
    std::mutex mutex_;
    std::multiset<std::string> recipients_;
};

}  // namespace quenro
