#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "json/value.h"

namespace quenro::chat {

// The signals with which browsers set up their calls, by the recipient's `chat_key`. For any number of threads.
//
// Reading doesn't consume them, since a person may have several pages open. They go when they are a minute old, or
// earlier, oldest first, when a flood of them exceeds one of the two budgets.
class CallSignals {
public:
    static constexpr Duration lifetime = std::chrono::seconds(60);
    static constexpr size_t most_bytes_for_one = size_t{1} << 20U;
    static constexpr size_t most_bytes_in_all = size_t{32} << 20U;

    struct News {
        uint64_t last_id = 0;  // of any recipient; ids begin at 1 with every start of the server
        json::Array signals;
    };

    // The recipient gets `value` with the member "id" added.
    void add(std::string_view recipient, const json::Object& value, Instant now = Clock::now());
    // Without a cursor, only `last_id`.
    News read(std::string_view recipient, std::optional<uint64_t> after, Instant now = Clock::now());

private:
    struct Mailbox {
        std::deque<uint64_t> ids;
        size_t bytes = 0;
    };
    using Mailboxes = std::map<std::string, Mailbox, std::less<>>;

    struct CallSignal {
        Instant at;
        Mailboxes::iterator mailbox;
        std::string value;  // as text, which can be a tenth of the size

        size_t bytes() const;
    };

    void drop_oldest_of(Mailboxes::iterator mailbox);
    void prune(Instant now);

    std::mutex mutex_;
    uint64_t last_id_ = 0;
    std::map<uint64_t, CallSignal> by_id_;
    Mailboxes by_person_;  // none is empty
    size_t bytes_ = 0;
};

}  // namespace quenro::chat
