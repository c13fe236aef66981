/*
 * Checks how text typed into a field is turned into the type of the value it replaces.
 */
#include "edit/set_path.h"

#include <gtest/gtest.h>

namespace quenro::edit {
namespace {

TEST(CoerceValue, TurnsTextIntoTheTypeItReplaces) {
    const json::Value list = json::Array{};
    // Lists fill up as CSS sides do: "1 2 3" repeats the 2 as its fourth. Words and gaps are
    // skipped, more than four numbers give zeros, and text that is no finite number stays text.
    const struct {
        json::Value old_value;
        json::Value given;
        json::Value stored;
    } cases[] = {
        {false, "on", true},
        {true, "yes", false},
        {16, " 10pxpx ", 10.0},
        {16, "px", 0},
        {16, "abc", "abc"},
        {16, "inf", "inf"},
        {16, true, true},
        {list, "4px", json::Array{4.0, 4.0, 4.0, 4.0}},
        {list, "8,,16px auto", json::Array{8.0, 16.0, 8.0, 16.0}},
        {list, "1 2 3", json::Array{1.0, 2.0, 3.0, 2.0}},
        {list, "1 2 3 4", json::Array{1.0, 2.0, 3.0, 4.0}},
        {list, "1 2 3 4 5", json::Array{0.0, 0.0, 0.0, 0.0}},
        {nullptr, "true", "true"},
    };
    for (const auto& [old_value, given, stored] : cases) EXPECT_EQ(coerce_value(old_value, given), stored) << given;
}

}  // namespace
}  // namespace quenro::edit
