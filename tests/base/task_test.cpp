#include "base/task.h"

#include <atomic>
#include <latch>

#include <gtest/gtest.h>

#include "base/result.h"
#include "base/wakeup.h"

namespace quenro {
namespace {

using namespace std::chrono_literals;

Task<Result<int>> half(int number) {
    if (number % 2 != 0) co_return fail("odd");
    co_return number / 2;
}

Task<Result<int>> quarter(int number) {
    co_return co_await half(CO_TRY(co_await half(number)));
}

TEST(Task, PassesUpValuesAndFailures) {
    ThreadPool pool("test", 1);
    EXPECT_EQ(*sync_wait(pool, quarter(12)), 3);
    EXPECT_EQ(sync_wait(pool, quarter(3)).error().message, "odd");
}

TEST(Task, ComesHomeFromAnotherPoolAlsoWithAnException) {
    ThreadPool home("home", 1);
    ThreadPool away("away", 1);
    const auto trip = [](ThreadPool& there) -> Task<ThreadPool*> {
        EXPECT_EQ(co_await run_on(there, ThreadPool::current), &there);
        try {
            co_await run_on(there, [] { throw std::runtime_error("lost"); });
        } catch (const std::runtime_error&) {
            co_return ThreadPool::current();
        }
        co_return nullptr;
    };
    EXPECT_EQ(sync_wait(home, trip(away)), &home);
}

TEST(ThreadPool, GrowsToRunAsManyJobsAtOnceAsItMay) {
    constexpr int count = 6;
    std::latch all_running(count + 1);
    ThreadPool pool("test", count);
    for (int job = 0; job < count; ++job) pool.post([&all_running] { all_running.arrive_and_wait(); });
    all_running.arrive_and_wait();
}

TEST(Wakeup, EndsForWhateverComesFirst) {
    ThreadPool pool("test", 1);
    const Wakeup early;
    EXPECT_TRUE(early.notify());
    EXPECT_EQ(sync_wait(pool, early.wait()), Woken::Notified);

    const Wakeup late;
    EXPECT_EQ(sync_wait(pool, late.wait(1ms)), Woken::TimedOut);
    EXPECT_FALSE(late.notify());

    const std::stop_source stopped;
    stopped.request_stop();
    EXPECT_EQ(sync_wait(pool, sleep_for(1h, stopped.get_token())), Woken::Stopped);
}

TEST(Wakeup, EveryParkedTaskGoesOnOnceWhenAllThreeRace) {
    constexpr int count = 3000;
    const auto waiter = [](Wakeup wakeup, Duration limit, std::stop_token stop, std::atomic<int>& resumed) -> Task<> {
        co_await wakeup.wait(limit, std::move(stop));
        ++resumed;
    };

    ThreadPool pool("test", 3);
    std::atomic<int> resumed = 0;
    const std::stop_source stop;
    const std::vector<Wakeup> wakeups(count);
    for (int i = 0; i < count; ++i) spawn(pool, waiter(wakeups[i], i % 2 == 0 ? 1ms : 1h, stop.get_token(), resumed));

    const std::jthread stopper([&] { stop.request_stop(); });
    for (int i = 0; i < count; i += 3) wakeups[i].notify();

    ASSERT_TRUE(pool.wait_for_tasks(1min));
    EXPECT_EQ(resumed, count);
}

}  // namespace
}  // namespace quenro
