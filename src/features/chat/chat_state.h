#pragma once

#include <chrono>

#include "app/rate_limit.h"
#include "features/chat/call_signals.h"
#include "features/chat/chat_wake.h"

namespace quenro::chat {

// What the chat keeps in memory while the server runs, for people of every site, each by `chat_key`.
// Each member guards itself.
struct ChatState {
    RateLimit chat_send_times{std::chrono::milliseconds(500)};
    CallSignals call_signals;
    ChatWake polls;
};

}  // namespace quenro::chat
