#include "base/thread_pool.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <future>
#include <mutex>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quenro {
namespace {

using testing::ElementsAre;

// The later an index, the sooner it is made, so taking in order must wait for the earlier ones.
void make_backwards(std::size_t index, std::size_t count) {
    std::this_thread::sleep_for(std::chrono::milliseconds(count - index));
}

TEST(MakeInOrder, TakesEachIndexInTurnWhateverTheThreads) {
    for (const std::size_t threads : {1, 4}) {
        constexpr std::size_t count = 30;
        std::vector<std::atomic<bool>> made(count);
        std::vector<std::size_t> taken;
        make_in_order(
            count, threads,
            [&](std::size_t index) {
                make_backwards(index, count);
                made[index] = true;
            },
            [&](std::size_t index) {
                EXPECT_TRUE(made[index]) << index;
                taken.push_back(index);
                return true;
            });
        std::vector<std::size_t> expected(count);
        for (std::size_t index = 0; index < count; ++index) expected[index] = index;
        EXPECT_EQ(taken, expected) << threads << " threads";
    }
}

TEST(MakeInOrder, StopsStartingOnceTakingStops) {
    std::atomic<std::size_t> started = 0;
    std::vector<std::size_t> taken;
    make_in_order(
        1000, 4, [&](std::size_t) { ++started; },
        [&](std::size_t index) {
            taken.push_back(index);
            return index < 2;
        });
    EXPECT_THAT(taken, ElementsAre(0, 1, 2));
    // Four threads make at most eight ahead of the last one taken.
    EXPECT_LE(started, 3 + 8);
}

TEST(MakeInOrder, AFailureToMakeComesOutInItsTurn) {
    std::vector<std::size_t> taken;
    const auto run = [&] {
        make_in_order(
            20, 4,
            [&](std::size_t index) {
                make_backwards(index, 20);
                if (index == 5 || index == 12) throw std::runtime_error("broken " + std::to_string(index));
            },
            [&](std::size_t index) {
                taken.push_back(index);
                return true;
            });
    };
    EXPECT_THROW(
        try { run(); } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "broken 5");
            throw;
        },
        std::runtime_error);
    EXPECT_THAT(taken, ElementsAre(0, 1, 2, 3, 4));

    EXPECT_THROW(make_in_order(
                     20, 4, [](std::size_t) {}, [](std::size_t) -> bool { throw std::runtime_error("full"); }),
                 std::runtime_error);
}

// A crowd of one owner's jobs that block leaves a thread for another owner's, and among those that wait, owners take
// turns; a pool that keeps order runs them in the order they came.
TEST(ThreadPool, OwnersTakeTurnsAndNoneHoldsEveryThread) {
    struct Case {
        ThreadPool::Sharing sharing;
        size_t threads;
        std::vector<int> expected;  // The order of owner 1's three jobs and 2's one, after a first of 1's.
    };
    for (const auto& [sharing, threads, expected] : {
             Case{ThreadPool::Sharing::AmongOwners, 1, {1, 2, 1, 1}},
             Case{ThreadPool::Sharing::InOrder, 1, {1, 1, 1, 2}},
         }) {
        std::mutex mutex;
        std::vector<int> ran;
        std::binary_semaphore first_began(0);
        std::binary_semaphore first_may_end(0);
        {
            ThreadPool pool("test", threads, sharing);
            pool.post(
                [&] {
                    first_began.release();
                    first_may_end.acquire();
                },
                1);
            first_began.acquire();
            for (int job = 0; job < 3; ++job) {
                pool.post(
                    [&] {
                        const std::lock_guard lock(mutex);
                        ran.push_back(1);
                    },
                    1);
            }
            pool.post(
                [&] {
                    const std::lock_guard lock(mutex);
                    ran.push_back(2);
                },
                2);
            first_may_end.release();
        }
        EXPECT_EQ(ran, expected) << threads;
    }

    // Every thread but one blocked by one owner: another's job runs at once. What the jobs use outlives the pool,
    // whose end waits for the crowd's last jobs.
    std::counting_semaphore<8> crowd_may_end(0);
    std::binary_semaphore other_ran(0);
    ThreadPool pool("test", 3, ThreadPool::Sharing::AmongOwners);
    for (int job = 0; job < 8; ++job) pool.post([&] { crowd_may_end.acquire(); }, 1);
    pool.post([&] { other_ran.release(); }, 2);
    EXPECT_TRUE(other_ran.try_acquire_for(std::chrono::seconds(10)));
    crowd_may_end.release(8);
}

// Work that a job hands on, to its own pool or another, stays its owner's, also on a pool that keeps order.
TEST(ThreadPool, WorkHandedOnKeepsItsOwner) {
    ThreadPool in_order("in order", 2);
    ThreadPool shared("shared", 2, ThreadPool::Sharing::AmongOwners);
    std::promise<ThreadPool::Owner> seen;
    shared.post([&] { in_order.post([&] { shared.post([&] { seen.set_value(ThreadPool::current_owner()); }); }); }, 7);
    EXPECT_EQ(seen.get_future().get(), 7U);
    EXPECT_EQ(ThreadPool::current_owner(), 0U);
}

}  // namespace
}  // namespace quenro
