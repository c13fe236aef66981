/*
 * Checks the exact text that the writer produces for numbers, strings and nested values. Where it
 * matters, the text is parsed again, so that writer and reader agree on what needs an escape.
 * Floats and doubles have separate tables because they switch to exponents at different sizes.
 */
#include "json/writer.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "json/form.h"
#include "support/results.h"

namespace quenro::json {
namespace {

// Whole numbers keep a ".0" so that they read back as floats. Exponents begin below 1e-6 and at
// 1e13, and what isn't finite becomes null.
TEST(Write, Floats) {
    const std::pair<float, std::string_view> rows[] = {
        {0.0F, "0.0"},           {-0.0F, "-0.0"},     {0.1F, "0.1"},       {-12.5F, "-12.5"},
        {1280.0F, "1280.0"},     {1e-6F, "0.000001"}, {2.5e-7F, "2.5e-7"}, {1e12F, "1000000000000.0"},
        {123456.7F, "123456.7"}, {1e13F, "1e+13"},    {NAN, "null"},       {-INFINITY, "null"},
    };
    for (const auto& [number, text] : rows) EXPECT_EQ(to_text(number), text);
}

TEST(Write, Doubles) {
    // The first row is a float widened to double, so the digits that a float would hide appear.
    // Here 1e-6 already has an exponent, unlike the same number as a float.
    const std::pair<double, std::string_view> rows[] = {
        {0.1F, "0.10000000149011612"}, {1e-5, "0.00001"},   {1e-6, "1e-6"},
        {1e15, "1000000000000000.0"},  {2.5e16, "2.5e+16"}, {-1.7976931348623157e308, "-1.7976931348623157e+308"},
    };
    for (const auto& [number, text] : rows) EXPECT_EQ(write(number), text);
}

TEST(Write, EscapesOnlyWhatItMust) {
    // Quotes, backslashes and control characters below 0x20 are escaped. The slash, 0x7f and
    // U+2028 pass unchanged.
    EXPECT_EQ(quote("\"\\\t\x01\x1f/\x7f<é😀\u2028"), "\"\\\"\\\\\\t\\u0001\\u001f/\x7f<é😀\u2028\"");
}

// Reader and writer scan plain text eight bytes at a time, so each byte that needs care is tried at every place.
TEST(Write, EscapesAtAnyPlaceInALongText) {
    // The zero byte needs its length given, because a view made from the bare literal would end
    // before it and be empty.
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"\"", "\\\""},      {"\\", "\\\\"}, {std::string_view("\0", 1), "\\u0000"},
        {"\x1f", "\\u001f"}, {" ", " "},     {"\x7f", "\x7f"},
        {"\xff", "\ufffd"},  {"é", "é"},
    };
    for (const auto& [byte, written] : rows) {
        // The text is 16 letters and the tested byte, so the byte visits all places of two
        // eight-byte steps and the one after them.
        for (std::size_t place = 0; place <= 16; ++place) {
            const std::string text = std::string(place, 'a') + std::string(byte) + std::string(16 - place, 'a');
            const std::string quoted = quote(text);
            EXPECT_EQ(quoted, '"' + std::string(place, 'a') + std::string(written) + std::string(16 - place, 'a') + '"')
                << place;
            // An invalid byte is written as U+FFFD, so it can't read back as itself.
            if (byte != "\xff") EXPECT_EQ(must(parse(quoted)), text) << place;
            // The reader takes as it is exactly what the writer leaves as it is.
            EXPECT_EQ(parse('"' + text + '"').has_value(), written == byte) << place;
        }
    }
}

TEST(Write, BrokenUtf8StillReadsBack) {
    // 0xc3 announces a second byte, but a quote follows. That quote must still be escaped and not
    // be swallowed with the broken sequence.
    EXPECT_EQ(must(parse(write("caf\xc3\" \xff"))), "caf\ufffd\" \ufffd");
}

TEST(Write, Indented) {
    const Value value = Object{{"empty", Array{}}, {"list", Array{1, Object{}, Object{{"a", Array{}}}}}};
    // Empty arrays and objects stay on one line at every depth.
    EXPECT_EQ(write_pretty(value), R"({
  "empty": [],
  "list": [
    1,
    {},
    {
      "a": []
    }
  ]
})");
}

}  // namespace
}  // namespace quenro::json
