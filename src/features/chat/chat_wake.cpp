#include "features/chat/chat_wake.h"

#include <utility>

#include <fmt/core.h>

namespace quenro::chat {

std::string chat_key(std::string_view site, int64_t person_id) {
    return fmt::format("{} {}", site, person_id);
}

ChatWake::Listener::Listener(ChatWake& wake, std::string key) : wake_(wake) {
    const std::lock_guard lock(wake_.mutex_);
    entry_ = wake_.listeners_.emplace(std::move(key), Wakeup());
}

ChatWake::Listener::~Listener() {
    const std::lock_guard lock(wake_.mutex_);
    wake_.listeners_.erase(entry_);
}

void ChatWake::wake(std::string_view key) {
    const std::lock_guard lock(mutex_);
    const auto [first, last] = listeners_.equal_range(key);
    for (auto listener = first; listener != last; ++listener) listener->second.notify();
}

}  // namespace quenro::chat
