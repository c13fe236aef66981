#include "base/number.h"

#include <gtest/gtest.h>

namespace quenro {
namespace {

constexpr auto infinity = std::numeric_limits<double>::infinity();

TEST(Number, ReadsWholeTextsOnly) {
    EXPECT_EQ(parse_integer("+12"), 12);
    EXPECT_EQ(parse_integer("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(parse_integer<uint32_t>("-0"), std::nullopt);
    for (const auto* text : {"", "+", "+-1", " 1", "1 ", "1.0", "0x1", "9223372036854775808"}) {
        EXPECT_EQ(parse_integer(text), std::nullopt) << text;
    }

    EXPECT_EQ(parse_double("+.5e1"), 5);
    EXPECT_EQ(parse_double("-Infinity"), -infinity);
    for (const auto* text : {"", ".", "--1", "+-1", "1e", "1,5", "0x10", " 1", "nan(1)"}) {
        EXPECT_EQ(parse_double(text), std::nullopt) << text;
    }
}

TEST(Number, ReadsWhatIsOutOfRangeAsInfinityOrZero) {
    EXPECT_EQ(parse_double("-1e999"), -infinity);
    EXPECT_EQ(parse_double("0.001e99999999999999999999"), infinity);
    EXPECT_EQ(parse_double("1000e-999"), 0);
    EXPECT_EQ(parse_float("1" + std::string(40, '0')), infinity);
    EXPECT_EQ(parse_float("0." + std::string(60, '0') + "1"), 0);
}

TEST(Number, WritesTheShortestDigitsWithoutAnExponent) {
    EXPECT_EQ(format_shortest(1.45F), "1.45");
    EXPECT_EQ(format_shortest(100.0), "100");
    EXPECT_EQ(format_shortest(-0.0), "-0");
    EXPECT_EQ(format_shortest(1.5e-7), "0.00000015");
    EXPECT_EQ(format_shortest(1e23F), "100000000000000000000000");
}

TEST(Number, CastsSaturate) {
    EXPECT_EQ(saturating_cast<int64_t>(9.3e18), INT64_MAX);
    EXPECT_EQ(saturating_cast<int32_t>(-1.9), -1);
    EXPECT_EQ(saturating_cast<uint8_t>(-5.0F), 0);
    EXPECT_EQ(saturating_cast<int>(std::nan("")), 0);
}

}  // namespace
}  // namespace quenro
