/*
 * Checks that a Rare<std::string> reads and compares as an empty string until edit() changes it,
 * and that editing a copy leaves its source as it was.
 */
#include "base/rare.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace quenro {
namespace {

TEST(Rare, ReadsAsNewUntilSetAndComparesByValue) {
    const Rare<std::string> unset;
    EXPECT_EQ(*unset, "");
    EXPECT_EQ(unset, Rare<std::string>(""));
    EXPECT_NE(unset, Rare<std::string>("a"));
}

TEST(Rare, CopiesAreApart) {
    Rare<std::string> original("a");
    Rare<std::string> copy = original;
    copy.edit() += "b";
    EXPECT_EQ(*original, "a");
    EXPECT_EQ(*copy, "ab");

    // Assigning an unset one must also drop the "ab" the copy already holds.
    copy = Rare<std::string>();
    EXPECT_EQ(*copy, "");
    Rare<std::string> moved = std::move(original);
    EXPECT_EQ(*moved, "a");

    Rare<std::string> fresh;
    fresh.edit() = "c";
    EXPECT_EQ(*fresh, "c");
    EXPECT_EQ(*Rare<std::string>(), "") << "setting one leaves what an unset one reads as";
}

}  // namespace
}  // namespace quenro
