#include "base/thread_pool.h"

#include <atomic>
#include <chrono>
#include <cstddef>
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

}  // namespace
}  // namespace quenro
