/*
 * Checks the text helpers on multi-byte characters, malformed UTF-8 and empty pieces, where
 * working byte by byte would give wrong results.
 */
#include "base/text.h"

#include <gmock/gmock.h>

namespace quenro {
namespace {

using testing::ElementsAre;

TEST(Text, TrimsUnicodeWhiteSpaceOnly) {
    EXPECT_EQ(trim("\u3000\u00A0 a b\t\u2028\u0085"), "a b");
    // Zero-width space and the byte order mark lack Unicode's White_Space property, so they stay.
    EXPECT_EQ(trim("\u200Bx\uFEFF"), "\u200Bx\uFEFF");
    EXPECT_EQ(trim(" \r\n"), "");
    EXPECT_EQ(trim("a \xA0"), "a \xA0") << "a stray byte is no white space";
}

TEST(Text, CutsNeverSplitAChar) {
    EXPECT_EQ(count_chars("a茶🍵"), 3);
    EXPECT_EQ(first_chars("a茶🍵", 2), "a茶");
    EXPECT_EQ(first_chars("a茶🍵", 9), "a茶🍵");
    // The characters take 1, 3 and 4 bytes; seven would end inside the last, so it is dropped
    // whole.
    EXPECT_EQ(first_bytes("a茶🍵", 7), "a茶");
    // The cut counts the leading space and trimming follows it; trimming first would keep the cup.
    EXPECT_EQ(take_chars(" 茶 🍵", 3), "茶");
}

TEST(Text, MapsCaseFully) {
    EXPECT_EQ(to_upper("straße"), "STRASSE");
    EXPECT_EQ(to_lower("ΟΔΟΣ İ"), "οδος i\u0307");
    EXPECT_EQ(ascii_lower("ÉA"), "Éa");
}

TEST(Text, ReplacesEachIllFormedSequenceOnce) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\xE8\x8C!", "a\uFFFD!"},              // cut short
        {"\xC0\xAF", "\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {std::string(40, 'a') + "\xFF", std::string(40, 'a') + "\uFFFD"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_FALSE(is_utf8(bytes));
        EXPECT_EQ(lossy_utf8(bytes), expected);
    }
    // The three-byte character straddles offset 32, and a genuine U+FFFD is valid input.
    EXPECT_TRUE(is_utf8(std::string(31, 'a') + "茶\uFFFD"));
}

TEST(Text, Splits) {
    EXPECT_THAT(split(",a,,b", ","), ElementsAre("", "a", "", "b"));
    EXPECT_THAT(split_words(" a\u3000茶  b"), ElementsAre("a", "茶", "b"));
    EXPECT_THAT(split_lines("a\r\n\nb\n"), ElementsAre("a", "", "b"));
    EXPECT_EQ(replace_all("aaa", "aa", "a"), "aa");
}

}  // namespace
}  // namespace quenro
