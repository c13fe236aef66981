#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "base/wakeup.h"

namespace quenro::chat {

// Names a chat person throughout the server. Their ids alone repeat in every designer's database.
std::string chat_key(std::string_view site, int64_t person_id);

// The chat's waiting polls, by the `chat_key` of whom they are for. For any number of threads.
//
// A writer stores and then wakes; a poll listens, then reads, then waits. So no news falls between the two.
class ChatWake {
    using Listeners = std::multimap<std::string, Wakeup, std::less<>>;

public:
    // Catches the first wake-up for `key` that comes while it lives.
    class Listener {
    public:
        Listener(ChatWake& wake, std::string key);
        Listener(const Listener&) = delete;
        Listener& operator=(const Listener&) = delete;
        ~Listener();

        const Wakeup& wakeup() const { return entry_->second; }

    private:
        ChatWake& wake_;
        Listeners::iterator entry_;
    };

    void wake(std::string_view key);

private:
    std::mutex mutex_;
    Listeners listeners_;
};

}  // namespace quenro::chat
