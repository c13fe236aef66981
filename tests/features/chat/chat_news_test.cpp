#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "features/chat/call_signals.h"
#include "features/chat/chat_wake.h"

namespace quenro::chat {
namespace {

using namespace std::chrono_literals;

TEST(ChatWake, KeepsAWakeUpThatComesBeforeTheWaitAndWakesNobodyElse) {
    ThreadPool pool("test", 1);
    ChatWake wake;
    const ChatWake::Listener listener(wake, chat_key("cafe", 1));
    const ChatWake::Listener neighbour(wake, chat_key("cafe", 11));
    const ChatWake::Listener elsewhere(wake, chat_key("bar", 1));

    wake.wake(chat_key("cafe", 1));
    EXPECT_EQ(sync_wait(pool, listener.wakeup().wait(10s)), Woken::Notified);
    EXPECT_EQ(sync_wait(pool, neighbour.wakeup().wait(1ms)), Woken::TimedOut);
    EXPECT_EQ(sync_wait(pool, elsewhere.wakeup().wait(1ms)), Woken::TimedOut);
}

TEST(CallSignals, LastAMinute) {
    CallSignals signals;
    const auto start = Clock::now();
    signals.add("anna", {{"k", "ring"}}, start);
    signals.add("anna", {{"k", "ice"}}, start + 1s);

    EXPECT_EQ(signals.read("anna", 0, start + 59s).signals.size(), 2);
    EXPECT_EQ(signals.read("anna", 0, start + 60s).signals, (json::Array{json::Object{{"id", 2}, {"k", "ice"}}}));
    EXPECT_EQ(signals.read("anna", 0, start + 61s).last_id, 2);
}

TEST(CallSignals, AFloodPushesOutTheOldest) {
    constexpr size_t large_bytes = 200'000;
    const json::Object large{{"data", std::string(large_bytes, 'x')}};
    const auto now = Clock::now();
    CallSignals signals;
    signals.add("anna", {{"k", "ring"}}, now);

    for (int count = 0; count < 200; ++count) signals.add("ben", large, now);
    const auto kept = signals.read("ben", 0, now).signals;
    EXPECT_EQ(kept.size(), CallSignals::most_bytes_for_one / large_bytes);
    EXPECT_EQ(kept.back()["id"], 201);
    EXPECT_EQ(signals.read("anna", 0, now).signals.size(), 1);

    for (int count = 0; count < 200; ++count) signals.add(std::to_string(count), large, now);
    EXPECT_TRUE(signals.read("0", 0, now).signals.empty());
    EXPECT_EQ(signals.read("199", 0, now).signals.size(), 1);
}

}  // namespace
}  // namespace quenro::chat
