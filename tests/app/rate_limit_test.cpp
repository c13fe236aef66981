/*
 * Drives RateLimit with instants that the tests choose, so that hours pass without waiting. A try
 * is either counted at once by allows, or let in by admit and later settled as failed or
 * succeeded. The tests on small tables check what gives way when there is no room: keys far from
 * their limits are forgotten, locks and tries under examination stay, and a newcomer that finds no
 * room is let through uncounted. Since such a try also returns true, tests ask a second time to
 * tell whether the first was counted.
 */
#include "app/rate_limit.h"

#include <gtest/gtest.h>

namespace quenro {
namespace {

using namespace std::chrono_literals;
using Verdict = RateLimit::Verdict;

// With the default limit of one, a single try locks the key.
RateLimit::Key key(std::string name, std::string network, size_t most = 1) {
    return {.name = std::move(name), .network = std::move(network), .most = most};
}

TEST(RateLimit, TheWindowSlidesAndRefusalsDoNotCount) {
    RateLimit limit(60s);
    const Instant start;
    EXPECT_TRUE(limit.allows("a", 2, start));
    EXPECT_TRUE(limit.allows("a", 2, start + 30s));
    EXPECT_FALSE(limit.allows("a", 2, start + 59s));
    EXPECT_TRUE(limit.allows("b", 2, start + 59s));
    // The try at 0s leaves the window at exactly 60s. Had the refusal at 59s counted, it and the
    // try at 30s would still fill the limit of two.
    EXPECT_TRUE(limit.allows("a", 2, start + 60s));
    EXPECT_FALSE(limit.allows("a", 2, start + 61s));
    // The tries at 30s and 60s now fill the limit, and the older leaves at 90s, 29s from here.
    EXPECT_EQ(limit.time_until_free(key("a", "a", 2), start + 61s), 29s);
    EXPECT_EQ(limit.time_until_free(key("b", "b", 2), start + 61s), 0s);
}

TEST(RateLimit, ForgetsClientsThatHaveLeft) {
    RateLimit limit(10s);
    for (int second = 0; second < 10'000; ++second) {
        ASSERT_TRUE(limit.allows(std::to_string(second), 1, Instant() + second * 1s));
    }
    // About ten keys are within the window at a time; the bound leaves room for expired ones that
    // linger until they are cleared out.
    EXPECT_LT(limit.key_count(), 1100);
}

// A lock lasts its whole time however many new keys arrive, those of one network fill only its share, making room in
// it from its own, and a full table still lets newcomers in.
TEST(RateLimit, AFullTableMakesRoomForNewcomersAndKeepsItsLocks) {
    RateLimit limit(1h, {.most_keys = 2000, .most_keys_per_network = 100});
    Instant now;
    const auto locked = key("guesser", "203.0.113.9");
    ASSERT_TRUE(limit.allows(locked, now));

    // Each of these keys has used one try of five, so it may be forgotten, unlike the guesser's
    // lock in the same network.
    for (int flood = 0; flood < 10'000; ++flood) {
        static_cast<void>(limit.allows(key(fmt::format("new {}", flood), "203.0.113.9", 5), now += 1ms));
    }
    EXPECT_LE(limit.key_count(), 100) << "one network fills its share and no more";
    EXPECT_FALSE(limit.allows(locked, now));
    EXPECT_TRUE(limit.allows(key("a neighbour", "198.51.100.1"), now));

    for (int network = 0; network < 1000; ++network) {
        for (int flood = 0; flood < 100; ++flood) {
            const auto name = fmt::format("{} {}", network, flood);
            static_cast<void>(limit.allows(key(name, std::to_string(network), 5), now += 1us));
        }
        const auto newcomer = fmt::format("newcomer {}", network);
        ASSERT_TRUE(limit.allows(key(newcomer, newcomer, 5), now))
            << "a newcomer was refused after " << network << " networks";
        ASSERT_LE(limit.key_count(), 2000);
    }
    // The floods moved the time on by 10s and then 0.1s, so this is about 59min 10s after the lock
    // began, still within its hour.
    EXPECT_FALSE(limit.allows(locked, now + 59min)) << "the lock was forgotten";
    EXPECT_FALSE(limit.allows(key("a neighbour", "198.51.100.1"), now)) << "its lock too";
}

// Of the keys that a full table may forget, those furthest from their limits go first, the oldest of them first;
// keys whose tries are being examined stay.
TEST(RateLimit, AFullTableForgetsTheKeysThatMatterLeast) {
    RateLimit limit(1h, {.most_keys = 80, .most_keys_per_network = 80});
    Instant now;
    const auto near = key("near its limit", "a", 3);
    ASSERT_TRUE(limit.allows(near, now));
    ASSERT_TRUE(limit.allows(near, now));
    const std::vector examined{key("being examined", "b", 100)};
    ASSERT_EQ(limit.admit(examined, now).verdict, Verdict::Admitted);
    ASSERT_TRUE(limit.allows(key("old", "c", 100), now));
    ASSERT_TRUE(limit.allows(key("recent", "c", 100), now + 1min));

    // Each flood key has used one try of 50 and so is further from its limit than the key with two
    // of three.
    for (int flood = 0; flood < 10'000; ++flood) {
        static_cast<void>(limit.allows(key(fmt::format("flood {}", flood), "d", 50), now + 2min));
    }
    // Two tries of three were used, so one more passes and the next is refused. A forgotten key
    // would let both through.
    EXPECT_TRUE(limit.allows(near, now + 2min)) << "the key near its limit was forgotten";
    EXPECT_FALSE(limit.allows(near, now + 2min));
    ASSERT_EQ(limit.admit(examined, now + 2min).verdict, Verdict::Admitted);
    // The first try was never settled, so it must still be held beside the second. Asked with a
    // limit of two, the key is free when the first leaves: 60min less the 2min gone by.
    EXPECT_EQ(limit.time_until_free(key("being examined", "b", 2), now + 2min), 58min);

    // All the keys here have used one try of 100, so age alone decides which one goes.
    RateLimit two(1h, {.most_keys = 3, .most_keys_per_network = 3});
    ASSERT_TRUE(two.allows(key("old", "c", 100), now));
    ASSERT_TRUE(two.allows(key("recent", "c", 100), now + 1min));
    ASSERT_TRUE(two.allows(key("third", "c", 100), now + 1min));
    ASSERT_TRUE(two.allows(key("newcomer", "e", 100), now + 2min));
    // Asking with a limit of one shows whether a single try is still held: the one made at 1min
    // leaves at 61min, 59min from now. A forgotten key would give zero.
    EXPECT_EQ(two.time_until_free(key("recent", "c", 1), now + 2min), 59min);
    EXPECT_EQ(two.time_until_free(key("old", "c", 1), now + 2min), 0min) << "the oldest went first";
}

// A table full of locks keeps them all, and lets a newcomer through uncounted.
TEST(RateLimit, ATableOfLocksRefusesNoNewcomer) {
    RateLimit limit(1h, {.most_keys = 100, .most_keys_per_network = 100});
    const Instant now;
    for (int locked = 0; locked < 100; ++locked) ASSERT_TRUE(limit.allows(key(std::to_string(locked), "a"), now));
    for (int again = 0; again < 3; ++again) EXPECT_TRUE(limit.allows(key("newcomer", "b"), now + 1min));
    EXPECT_EQ(limit.key_count(), 100);
    EXPECT_FALSE(limit.allows(key("7", "a"), now + 1h - 1s)) << "a lock was forgotten";
    // All the locks end at exactly one hour, which makes room to count this try, so the next is
    // refused.
    EXPECT_TRUE(limit.allows(key("newcomer", "b"), now + 1h));
    EXPECT_FALSE(limit.allows(key("newcomer", "b"), now + 1h)) << "counted once there was room";
}

// A table that is nearly all locks frees what it can and then lets newcomers through uncounted for a second, rather
// than look through itself again for each of them.
TEST(RateLimit, ATableOfLocksLooksAgainOnlyAfterASecond) {
    RateLimit limit(1h, {.most_keys = 100, .most_keys_per_network = 100});
    const Instant now;
    for (int locked = 0; locked < 99; ++locked) ASSERT_TRUE(limit.allows(key(std::to_string(locked), "a"), now));
    ASSERT_TRUE(limit.allows(key("one try", "b", 5), now));

    const auto first = key("first", "c", 5);
    // The table looks through itself here, at 1s, and forgets the one key that isn't a lock. Until
    // 2s it won't look again.
    ASSERT_TRUE(limit.allows(first, now + 1s)) << "it takes the room that the key of one try left";
    const auto second = key("second", "d");
    for (int again = 0; again < 3; ++again) EXPECT_TRUE(limit.allows(second, now + 1500ms)) << "uncounted";
    EXPECT_EQ(limit.time_until_free(key("first", "c", 1), now + 1500ms), 1h - 500ms) << "forgotten for a newcomer";
    const auto third = key("third", "e");
    // At 2.5s it may look again, and the key called first, with one try of five, makes way for
    // this one.
    ASSERT_TRUE(limit.allows(third, now + 2500ms));
    EXPECT_FALSE(limit.allows(third, now + 2500ms)) << "uncounted, though the table looked again";
    EXPECT_EQ(limit.time_until_free(key("first", "c", 1), now + 2500ms), 0s);
    EXPECT_EQ(limit.key_count(), 100);
}

TEST(RateLimit, AWiderNetworkHoldsItsShareToo) {
    RateLimit limit(1h, {.most_keys = 1000, .most_keys_per_network = 10, .most_keys_per_wider_network = 50});
    const Instant now;
    const auto in_wide = [](int network, int key) {
        return RateLimit::Key{
            .name = fmt::format("{} {}", network, key), .network = std::to_string(network), .wider_network = "wide"};
    };
    // At ten keys each, the 20 networks could hold 200; the wider network's share stops them at
    // 50.
    for (int network = 0; network < 20; ++network) {
        for (int key = 0; key < 20; ++key) static_cast<void>(limit.allows(in_wide(network, key), now));
    }
    EXPECT_EQ(limit.key_count(), 50);
    EXPECT_TRUE(limit.allows(key("elsewhere", "other"), now));

    RateLimit grouped(1h, {.most_keys = 1000, .most_keys_per_network = 10, .most_keys_per_group = 2});
    const auto in_group = [](std::string name, std::string group) {
        return RateLimit::Key{.name = std::move(name), .network = "client", .group = std::move(group)};
    };
    EXPECT_TRUE(grouped.allows(in_group("1", "theirs"), now));
    EXPECT_TRUE(grouped.allows(in_group("2", "theirs"), now));
    // The first two keys are locks, so neither can make way within the group's share of two. This
    // try passes without a key, which leaves three in the table: 1, 2 and 4.
    EXPECT_TRUE(grouped.allows(in_group("3", "theirs"), now)) << "beyond its share, uncounted";
    EXPECT_TRUE(grouped.allows(in_group("4", "mine"), now));
    EXPECT_EQ(grouped.key_count(), 3);
    EXPECT_FALSE(grouped.allows(in_group("1", "theirs"), now)) << "its own key still holds";
}

// Every key of a try counts it, and a success leaves no trace.
TEST(RateLimit, ATryCountsUnderEachOfItsKeys) {
    RateLimit limit(1h);
    const Instant now;
    const std::vector aimed{key("account", "a", 2), key("here", "a", 5)};
    const std::vector elsewhere{key("account", "b", 2), key("there", "b", 5)};

    ASSERT_EQ(limit.admit(aimed, now).verdict, Verdict::Admitted);
    EXPECT_EQ(limit.admit(elsewhere, now).verdict, Verdict::Admitted);
    // The account's limit of two is taken up by tries that may yet succeed, so the answer is to
    // wait rather than a refusal. The index 0 points to the account, the first key of the try.
    const auto waiting = limit.admit(aimed, now);
    EXPECT_EQ(waiting.verdict, Verdict::Wait) << "tries still being checked stand in the way";
    EXPECT_EQ(waiting.refused_by, 0);

    limit.settle(aimed, RateLimit::Outcome::Succeeded);
    limit.settle(elsewhere, RateLimit::Outcome::Failed);
    // The failure from elsewhere keeps its two keys. The success takes back its own count on the
    // shared account key and removes "here" altogether.
    EXPECT_EQ(limit.key_count(), 2) << "the success left no key behind";
    ASSERT_EQ(limit.admit(aimed, now).verdict, Verdict::Admitted);
    limit.settle(aimed, RateLimit::Outcome::Failed);

    // The account now has two failures, one from each side, so it refuses although "there" has
    // used only one try of five.
    const auto refused = limit.admit(elsewhere, now + 1s);
    EXPECT_EQ(refused.verdict, Verdict::Refused);
    EXPECT_EQ(refused.refused_by, 0);
    EXPECT_EQ(limit.time_until_free(elsewhere[0], now + 1s), 1h - 1s);
    EXPECT_EQ(limit.key_count(), 3) << "a refusal adds nothing";
}

// A key that finds no room doesn't record the try, and the others of the try still do.
TEST(RateLimit, ATryIsRecordedWhereItFindsRoom) {
    RateLimit limit(1h, {.most_keys = 10, .most_keys_per_network = 1});
    const Instant now;
    // The network's share has room for one of the two. If "two" were counted, its limit of one
    // would stop the second round.
    const std::vector keys{key("one", "a", 5), key("two", "a", 1)};
    for (int tried = 0; tried < 2; ++tried) {
        const auto admitted = limit.admit(keys, now);
        ASSERT_EQ(admitted.verdict, Verdict::Admitted) << "a key that never counted refuses nothing";
        EXPECT_EQ(admitted.recorded, (std::vector{true, false}));
        // Settles just the key that recorded the try.
        limit.settle(std::vector{keys[0]}, RateLimit::Outcome::Failed);
    }
    // Both failures count under "one", so a limit of two is full for the whole hour.
    EXPECT_EQ(limit.time_until_free(key("one", "a", 2), now), 1h);
    EXPECT_EQ(limit.key_count(), 1);
}

}  // namespace
}  // namespace quenro
