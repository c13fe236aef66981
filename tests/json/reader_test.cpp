/*
 * Tests the JSON reader at two levels: parsing a complete text into a value, and stepping through
 * a document by hand. Many rows go through both parsing and skipping, which must find the same
 * syntax errors at the same places. The two differ in their limits on depth and number range,
 * which skipping applies when asked to. The tests that step by hand also cover the count of values
 * and the budget for records.
 */
#include "json/reader.h"

#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "json/writer.h"
#include "support/results.h"

namespace quenro::json {
namespace {

using Row = std::pair<std::string_view, std::string_view>;

// Makes that many arrays, one inside the other: a depth of 2 gives "[[]]". A depth of 0 gives an
// empty text, which isn't JSON.
std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Skipping ends after the first value, so the call to finish is needed to notice trailing
// characters.
Result<void> skip_whole(std::string_view text) {
    Reader reader(text);
    TRY(reader.skip_value());
    return reader.finish();
}

// The results are compared after writing, which also shows the normal form: sorted keys, the later
// of two equal keys, and no needless escapes. A minus zero turns into a float, because an integer
// can't hold it. Integers just outside the 64-bit ranges become doubles, and numbers too small for
// a double become zero with their sign kept.
TEST(Parse, ReadsWellFormedText) {
    const Row rows[] = {
        {" \t\r\n[ true , false , null , { } , [ ] ] ", "[true,false,null,{},[]]"},
        {R"({"b":1,"a":{"z":1,"y":2},"b":3})", R"({"a":{"y":2,"z":1},"b":3})"},
        {R"({"\u0061":"\n"})", R"({"a":"\n"})"},
        {R"("\"\\\/\b\f\n\r\t\u0000")", R"("\"\\/\b\f\n\r\t\u0000")"},
        {R"("a\u00E9b\ud83d\ude00c�")", R"("aéb😀c�")"},
        {"[0,-0,8,8.0,1e3,1E+2,25e-1]", "[0,-0.0,8,8.0,1000.0,100.0,2.5]"},
        {"[18446744073709551615,18446744073709551616]", "[18446744073709551615,1.8446744073709552e+19]"},
        {"[-9223372036854775808,-9223372036854775809]", "[-9223372036854775808,-9.223372036854776e+18]"},
        {"[1e-400,-1e-99999999999999999999,0e999,5e-324]", "[0.0,-0.0,0.0,5e-324]"},
    };
    for (const auto& [text, written] : rows) EXPECT_EQ(write(must(parse(text))), written);
}

// Columns count bytes from 1, not characters: in the row with "é" and a trailing x, the two bytes
// of "é" put the x at column 6. At the end of the text the column is the number of bytes on the
// last line, which is 0 for an empty text.
TEST(Parse, NamesEachSyntaxErrorAndItsPlaceAlsoWhenSkipping) {
    const Row rows[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"[1", "EOF while parsing a list at line 1 column 2"},
        {"[1,", "EOF while parsing a value at line 1 column 3"},
        {"{", "EOF while parsing an object at line 1 column 1"},
        {R"({"a")", "EOF while parsing an object at line 1 column 4"},
        {R"({"a":1,)", "EOF while parsing a value at line 1 column 7"},
        {R"("abc)", "EOF while parsing a string at line 1 column 4"},
        {R"("\u12)", "EOF while parsing a string at line 1 column 5"},
        {"tru", "EOF while parsing a value at line 1 column 3"},
        {"nul!", "expected ident at line 1 column 4"},
        {"[1,,2]", "expected value at line 1 column 4"},
        {"+1", "expected value at line 1 column 1"},
        {"\ufeff{}", "expected value at line 1 column 1"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {R"({"a" 1})", "expected `:` at line 1 column 6"},
        {R"({"a":1])", "expected `,` or `}` at line 1 column 7"},
        {"[[] 2]", "expected `,` or `]` at line 1 column 5"},
        {"[1, ]", "trailing comma at line 1 column 5"},
        {"{\n  \"é\": 1,\n}", "trailing comma at line 3 column 1"},
        {"\n\"é\" x", "trailing characters at line 2 column 6"},
        {"01", "invalid number at line 1 column 2"},
        {"[-]", "invalid number at line 1 column 3"},
        {"[1.e3]", "invalid number at line 1 column 4"},
        {"[1e+]", "invalid number at line 1 column 5"},
        {R"("\x")", "invalid escape at line 1 column 3"},
        {R"("\u12g4")", "invalid escape at line 1 column 7"},
        {R"("\ud83d")", "unexpected end of hex escape at line 1 column 8"},
        {R"("\ud83d\u0041")", "lone leading surrogate in hex escape at line 1 column 13"},
        {R"("\ude00")", "lone leading surrogate in hex escape at line 1 column 7"},
        {"\"a\tb\"", R"(control character (\u0000-\u001F) found while parsing a string at line 1 column 3)"},
        {"\"a\xc0\xaf\"", "invalid unicode code point at line 1 column 3"},
        {"\"\xed\xa0\x80\"", "invalid unicode code point at line 1 column 2"},
    };
    for (const auto& [text, message] : rows) {
        EXPECT_EQ(error_of(parse(text)), message) << text;
        // Skipping builds no value, yet it must check escapes, numbers and UTF-8 as strictly as
        // parsing does.
        EXPECT_EQ(error_of(skip_whole(text)), message) << text;
    }
}

TEST(Parse, LimitsDepthAndRangeWhereSkippingDoesNot) {
    // The outer bracket and 126 inner ones make 127 levels, the deepest that is accepted. Two such
    // arrays side by side show that the depth is given back when an array closes.
    EXPECT_TRUE(parse("[" + nested(126) + "," + nested(126) + "]"));
    EXPECT_EQ(error_of(parse(nested(128))), "recursion limit exceeded at line 1 column 128");
    // Skipping must not use up the stack on deep nesting, so the depth here is far above the
    // parser's limit.
    EXPECT_TRUE(skip_whole(nested(200'000)));

    EXPECT_EQ(error_of(parse("[-1e400]")), "number out of range at line 1 column 7");
    EXPECT_TRUE(skip_whole("[-1e400]"));
}

TEST(Reader, ChecksSkippedValuesAsParsingWouldOnceAsked) {
    const std::pair<std::string, std::string_view> rows[] = {
        {nested(128), "recursion limit exceeded at line 1 column 128"},
        {"[-1e400]", "number out of range at line 1 column 7"},
    };
    for (const auto& [text, message] : rows) {
        Reader reader(text);
        // Has to be called before the skip. From then on skipped values meet the same limits on
        // depth and range as parsed ones.
        reader.check_skipped_values();
        EXPECT_EQ(error_of(reader.skip_value()), message) << text;
    }
}

TEST(Reader, CountsTheValuesThatItReadsOrSkipsButNotTheKeys) {
    Reader reader(R"({"a":[1,"x",{"b":null}],"c":true} )");
    must(reader.begin_object());
    must(reader.next_key());
    must(reader.skip_value());
    must(reader.next_key());
    must(reader.read_scalar("a boolean"));
    // The seven are the outer object, the array, 1, "x", the inner object, null and true. The keys
    // a, b and c aren't counted.
    EXPECT_EQ(reader.values_read(), 7);
}

TEST(Reader, SpendsNoMoreThanItsLimitOnRecords) {
    Reader reader("[1,2,3]");
    reader.limit_records(10);
    must(reader.spend(4));
    // Spending adds up, and reaching the limit exactly is still allowed: 4 and 6 make 10. The next
    // single unit fails, at column 0 because nothing has been read yet.
    must(reader.spend(6));
    EXPECT_EQ(error_of(reader.spend(1)), "too many values at line 1 column 0");
}

TEST(Reader, PicksMembersOutOfADocument) {
    // The first member holds a "name" of its own, which must not be taken for the outer one.
    Reader reader(R"({"skipped":{"name":"no"},"name":"yes","pages":[1,[2],{}]})");
    std::string name;
    int pages = 0;

    must(reader.begin_object());
    // An empty key marks the end of the object. Each turn of the loop must consume the value of
    // its key, by reading or skipping it, before it asks for the next key.
    while (const auto key = must(reader.next_key())) {
        if (*key == "name") {
            name = must(reader.read_string());
        } else if (*key == "pages") {
            must(reader.begin_array());
            // Asking for the next element only moves to it, so the element has to be skipped as
            // well. The three elements have different types and count as one page each.
            for (; must(reader.next_element()); ++pages) must(reader.skip_value());
        } else {
            must(reader.skip_value());
        }
    }
    must(reader.finish());

    EXPECT_EQ(name, "yes");
    EXPECT_EQ(pages, 3);
}

}  // namespace
}  // namespace quenro::json
