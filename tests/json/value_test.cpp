/*
 * Covers the JSON value type: what it can be built from, how objects order their members, and how
 * lookups, numbers, copies and moves behave. Several tests write the value out and compare the
 * text, since that shows the order and kind of everything inside at once. The static assertions
 * guard conversions that C++ would otherwise make silently.
 */
#include "json/value.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "json/json.h"
#include "support/results.h"

namespace quenro::json {
namespace {

// Pointers convert to bool by themselves in C++, so without this guard a pointer of the wrong type
// would be stored as true.
static_assert(!std::is_constructible_v<Value, const int*>, "a pointer must not become a boolean");
// A char is an integer type, so 'a' could otherwise end up as 97.
static_assert(!std::is_constructible_v<Value, char>, "a letter must not become a number");

TEST(Value, IsBuiltFromOrdinaryTypes) {
    // A string literal must become text, an empty optional null, and an array inside an array must
    // keep both of its levels. NaN has no form in JSON and is written as null.
    const Value value = Object{
        {"texts", Array{"literal", std::string("owned"), std::string_view("viewed"), ""}},
        {"numbers", Array{std::uint8_t{200}, std::int8_t{-3}, ~std::uint64_t{0}, 1.5F, NAN}},
        {"maybe", Array{std::optional<int>(), std::optional<std::string>("here"), nullptr, false}},
        {"list", std::vector<std::string>{"a", "b"}},
        {"map", std::map<std::string, int>{{"k", 1}}},
        {"nested", Array{Value(Array{1})}},
    };
    EXPECT_EQ(write(value), R"({"list":["a","b"],"map":{"k":1},"maybe":[null,"here",null,false],"nested":[[1]],)"
                            R"("numbers":[200,-3,18446744073709551615,1.5,null],)"
                            R"("texts":["literal","owned","viewed",""]})");
}

// Bytes decide the order: "Z" comes before "n", "n10" before "n2", and "é" last because its first
// byte is above ASCII. Erasing tells whether the key was there.
TEST(Value, KeepsMembersInByteOrderAndTheLaterOfTwo) {
    Object object{{"n2", 1}, {"é", 2}, {"n10", 3}, {"n2", 4}, {"n", 5}};
    object["Z"] = 6;
    object.set("n10", 7);
    EXPECT_TRUE(object.erase("n"));
    EXPECT_FALSE(object.erase("n"));
    EXPECT_EQ(write(object), R"({"Z":6,"n10":7,"n2":4,"é":2})");
}

TEST(Value, LookingNeverFailsOrInserts) {
    Value value = must(parse(R"({"list":[{"name":"Ada"}],"nothing":null})"));

    EXPECT_EQ(value["list"][0]["name"], "Ada");
    // A missing element gives null, and looking further into that null gives null again.
    EXPECT_TRUE(value["list"][1]["name"][0].is_null());
    EXPECT_EQ(value["list"].string_or("none"), "none");
    EXPECT_TRUE(value.items().empty());
    EXPECT_TRUE(value.contains("nothing"));
    EXPECT_FALSE(value.contains("absent"));
    // Writing the value after the lookups shows that none of them added a member, as the index
    // operator of std::map would.
    EXPECT_EQ(write(value), R"({"list":[{"name":"Ada"}],"nothing":null})");
}

TEST(Value, NumbersKeepTheirKind) {
    EXPECT_EQ(Value(8), Value(8U));
    EXPECT_NE(Value(8), Value(8.0));
    // The two have the same 64 bits, so a comparison must heed the sign.
    EXPECT_NE(Value(-1), Value(~std::uint64_t{0}));
    EXPECT_EQ(Value(8.0).as_i64(), std::nullopt);
    EXPECT_EQ(Value(-1).as_u64(), std::nullopt);
    // Two to the power of 63 is one more than the largest signed 64-bit integer.
    EXPECT_EQ(Value(std::uint64_t{1} << 63U).as_i64(), std::nullopt);
    EXPECT_EQ(Value(-7).as_f64(), -7.0);
}

TEST(Value, CopiesAreDeepAndAPartMayReplaceTheWhole) {
    Value value = Object{{"inner", Object{{"list", Array{"a"}}}}};
    const Value copy = value;

    // The source is a part of the target, so its content must be moved out before the old object
    // is destroyed.
    value = std::move(*value.find("inner"));
    value.find("list")->push_back("b");
    // Taking a member also removes it, which leaves the empty object that the next line expects.
    EXPECT_EQ(write(value.take("list")), R"(["a","b"])");
    EXPECT_EQ(write(value), "{}");
    EXPECT_EQ(write(copy), R"({"inner":{"list":["a"]}})");
}

}  // namespace
}  // namespace quenro::json
