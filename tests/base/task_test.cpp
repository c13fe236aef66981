/*
 * Drives coroutine tasks to their end with sync_wait on small pools, checking that values,
 * failures and exceptions reach the awaiting task and that it resumes on its own pool. The pool is
 * also made to run blocked jobs side by side, and wakeups are ended by notification, time limit
 * and stop request, singly and in a race.
 */
#include "base/task.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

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
    // 12 gives 6, then 3. With 3 the inner half already fails, and CO_TRY ends this task with that
    // error before the outer half starts.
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
            // Reached only through the exception, so the home pool's address shows both that it
            // crossed over and that the task went back.
            co_return ThreadPool::current();
        }
        co_return nullptr;
    };
    EXPECT_EQ(sync_wait(home, trip(away)), &home);
}

// Jobs that each wait until all of them run. A pool that didn't grow would never run the last, so they give up when
// let go, and the pool can end either way.
class Meeting {
public:
    explicit Meeting(int expected) : expected_(expected) {}

    void attend() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        // The flag, not the notification, releases a job, so one that arrives after let_go()
        // doesn't block.
        changed_.wait(lock, [&] { return arrived_ >= expected_ || let_go_; });
    }

    bool wait_for_everyone(Duration limit) {
        std::unique_lock lock(mutex_);
        // Leaves let_go_ out, so that true means everyone really arrived.
        return changed_.wait_for(lock, limit, [&] { return arrived_ >= expected_; });
    }

    void let_go() {
        const std::scoped_lock lock(mutex_);
        let_go_ = true;
        changed_.notify_all();
    }

private:
    const int expected_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool let_go_ = false;
};

TEST(ThreadPool, GrowsToRunAsManyJobsAtOnceAsItMay) {
    constexpr int count = 6;
    // Declared before the pool, so that it outlives the jobs that refer to it.
    Meeting meeting(count);
    ThreadPool pool("test", count);
    for (int job = 0; job < count; ++job) pool.post([&meeting] { meeting.attend(); });

    EXPECT_TRUE(meeting.wait_for_everyone(10s)) << "the pool didn't run " << count << " jobs at once";
    meeting.let_go();
}

TEST(Wakeup, EndsForWhateverComesFirst) {
    ThreadPool pool("test", 1);
    const Wakeup early;
    // A notification that comes before the wait is kept for it.
    EXPECT_TRUE(early.notify());
    EXPECT_EQ(sync_wait(pool, early.wait()), Woken::Notified);

    const Wakeup late;
    EXPECT_EQ(sync_wait(pool, late.wait(1ms)), Woken::TimedOut);
    // The wait is already over, so there is nothing left to end.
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
    // Even indices have the short limit, and every third is notified below: 6 may meet all three
    // endings, while 1 in practice waits for the stop.
    for (int i = 0; i < count; ++i) spawn(pool, waiter(wakeups[i], i % 2 == 0 ? 1ms : 1h, stop.get_token(), resumed));

    const std::jthread stopper([&] { stop.request_stop(); });
    for (int i = 0; i < count; i += 3) wakeups[i].notify();

    ASSERT_TRUE(pool.wait_for_tasks(1min));
    // A task resumed twice would push the count past 3000; one never resumed would already have
    // failed the wait above.
    EXPECT_EQ(resumed, count);
}

}  // namespace
}  // namespace quenro
