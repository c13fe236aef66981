#include <chrono>

#include "base/clock.h"
#include "base/number.h"
#include "db/chat_messages.h"
#include "features/chat/access.h"
#include "features/chat/chat.h"

namespace quenro::chat {
namespace {

// Below the patience of common proxies.
constexpr auto longest_wait = std::chrono::seconds(25);

Task<Reply> get_chat_wait(AppState& state, ChatState& chat, const Request& request) {
    const auto caller = CO_TRY(chat_auth(state, request));
    const auto key = chat_key(caller.site, caller.me.id);
    const auto after_message = parse_integer(request.query_value("after").value_or("")).value_or(0);
    const auto after_signal = parse_integer<uint64_t>(request.query_value("sig").value_or(""));
    const auto deadline = Clock::now() + longest_wait;

    // A page's first poll has no cursor for signals, and comes to learn it.
    bool may_wait = after_signal.has_value();
    while (true) {
        const ChatWake::Listener listener(chat.polls, key);
        auto messages = CO_TRY(chat_messages_after(*caller.db, caller.site, caller.me.id, after_message));
        auto [last_signal, signals] = chat.call_signals.read(key, after_signal);

        if (!may_wait || !messages.empty() || !signals.empty()) {
            co_return json_reply(json::Object{
                {"msgs", std::move(messages)},
                {"last", CO_TRY(last_chat_message_id(*caller.db, caller.site))},
                {"sigs", std::move(signals)},
                {"sig", last_signal},
            });
        }
        may_wait = co_await listener.wakeup().wait(deadline - Clock::now(), request.hung_up) == Woken::Notified;
    }
}

}  // namespace

void add_long_poll_routes(Router& routes, ChatState& chat) {
    routes.for_visitors().get("/api/chat/{site}/wait", {get_chat_wait, chat});
}

}  // namespace quenro::chat
