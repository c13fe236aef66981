// The reader's tokens: literals, numbers and strings.

#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/number.h"
#include "base/text.h"
#include "json/messages.h"
#include "json/plain_run.h"
#include "json/reader.h"

namespace quenro::json {
namespace {

constexpr std::string_view end_in_string = "EOF while parsing a string";
constexpr std::string_view invalid_escape = "invalid escape";
constexpr std::string_view invalid_number = "invalid number";
constexpr std::string_view lone_surrogate = "lone leading surrogate in hex escape";

// A code point above 0xffff is escaped as two units: a leading one from 0xd800 to 0xdbff, then a
// trailing one from 0xdc00 to 0xdfff. Each kind has 0x400 units and so carries ten bits.
constexpr char32_t first_leading_surrogate = 0xd800;
constexpr char32_t first_trailing_surrogate = 0xdc00;
constexpr char32_t surrogates_of_a_kind = 0x400;
constexpr char32_t first_supplementary = 0x10000;

bool is_leading_surrogate(char32_t unit) {
    return unit >= first_leading_surrogate && unit < first_trailing_surrogate;
}

bool is_trailing_surrogate(char32_t unit) {
    return unit >= first_trailing_surrogate && unit < first_trailing_surrogate + surrogates_of_a_kind;
}

// The value of a well-formed number, or none when it is beyond a double.
std::optional<Value> number_value(std::string_view number) {
    // Without a point or exponent, 5 becomes an unsigned integer and -5 a negative one. Whatever
    // neither integer parse accepts falls through to the double below.
    if (number.find_first_of(".eE") == std::string_view::npos) {
        if (const auto natural = parse_integer<std::uint64_t>(number)) return Value(*natural);
        // No integer holds "-0" with its sign.
        if (const auto negative = parse_integer(number); negative && *negative != 0) return Value(*negative);
    }
    // An infinite result must count as out of range here, because Value would quietly turn it into
    // null.
    if (const auto real = parse_double(number); real && std::isfinite(*real)) return Value(*real);
    return std::nullopt;
}

}  // namespace

Result<Value> Reader::scan_scalar(Type type) {
    // Counted before the scan, so a scalar that turns out malformed is counted too.
    ++values_read_;
    if (type == Type::String) return Value(TRY(scan_string()));
    if (type != Type::Number) return scan_literal();

    std::optional<Value> number = number_value(TRY(scan_number()));
    // The whole number has been consumed by now, so the next byte is not the one at fault.
    if (!number) return malformed_behind(number_out_of_range);
    return std::move(*number);
}

Result<Value> Reader::scan_literal() {
    // The first letter alone picks the word, and anything but n or t is held against "false".
    // Letters after a complete word are left for the next read.
    const bool is_null = next_is('n');
    const bool is_true = next_is('t');
    const std::string_view boolean = is_true ? "true" : "false";
    for (const char letter : is_null ? "null" : boolean) {
        if (!consume(letter)) return malformed(at_end() ? end_in_value : "expected ident");
    }
    return is_null ? Value() : Value(is_true);
}

Result<std::string_view> Reader::scan_number() {
    const std::size_t start = position_;
    consume('-');
    if (!consume('0')) TRY(scan_digits());
    // Only a leading zero can leave a digit here, as scan_digits takes them all: 012 fails at the
    // 1.
    if (next_is_digit()) return malformed(invalid_number);

    if (consume('.')) TRY(scan_digits());
    if (consume('e') || consume('E')) {
        // At most one sign is taken, so 1e+-5 fails in scan_digits at the minus.
        if (!consume('+')) consume('-');
        TRY(scan_digits());
    }
    return text_.substr(start, position_ - start);
}

Result<void> Reader::scan_digits() {
    // At least one digit is required, which refuses a bare minus, "1." and "1e".
    if (!next_is_digit()) return malformed(at_end() ? end_in_value : invalid_number);
    while (next_is_digit()) ++position_;
    return {};
}

Result<std::string_view> Reader::scan_string() {
    // The caller has already seen the opening quote, so it is stepped over unchecked. Clearing the
    // buffer ends the view of an earlier string that held escapes.
    ++position_;
    scratch_.clear();
    while (true) {
        const std::string_view run = plain_run(text_.substr(position_));
        position_ += run.size();

        if (consume('"')) {
            // Every escape leaves something in the buffer, so an empty one means that the text can serve as it lies.
            if (scratch_.empty()) return run;
            // The run after the last escape is still missing from the buffer. For a\nb, the buffer
            // holds "a" and a line feed until "b" is added here.
            return scratch_.append(run);
        }
        if (at_end()) return malformed(end_in_string);
        if (is_below_space(text_[position_])) {
            return malformed("control character (\\u0000-\\u001F) found while parsing a string");
        }
        if (!consume('\\')) return malformed("invalid unicode code point");

        scratch_.append(run);
        TRY(scan_escape());
    }
}

Result<void> Reader::scan_escape() {
    constexpr std::string_view letters = "\"\\/bfnrt";
    // Runs parallel to the letters: n is at place 5, and so is the line feed.
    constexpr std::string_view meanings = "\"\\/\b\f\n\r\t";

    if (at_end()) return malformed(end_in_string);
    if (consume('u')) {
        append_char(scratch_, TRY(scan_code_point()));
        return {};
    }

    const std::size_t place = letters.find(text_[position_]);
    // The position has not moved yet, so the failure points at the unknown letter itself.
    if (place == std::string_view::npos) return malformed(invalid_escape);
    ++position_;
    scratch_ += meanings[place];
    return {};
}

Result<char32_t> Reader::scan_code_point() {
    const char32_t first = TRY(scan_code_unit());
    if (is_trailing_surrogate(first)) return malformed_behind(lone_surrogate);
    if (!is_leading_surrogate(first)) return first;

    if (!consume('\\') || !consume('u')) return malformed(at_end() ? end_in_string : "unexpected end of hex escape");
    const char32_t second = TRY(scan_code_unit());
    if (!is_trailing_surrogate(second)) return malformed_behind(lone_surrogate);
    return first_supplementary + ((first - first_leading_surrogate) * surrogates_of_a_kind) +
           (second - first_trailing_surrogate);
}

Result<char32_t> Reader::scan_code_unit() {
    constexpr std::size_t digit_count = 4;
    const std::string_view digits = text_.substr(position_, digit_count);
    // Moves past the digits before checking them, which is why both failures below are placed
    // behind the position. Near the end of the text, substr gives fewer than four.
    position_ += digits.size();
    if (digits.size() < digit_count) return malformed_behind(end_in_string);

    std::uint16_t unit = 0;
    // Parsing stops at the first character that is not a hex digit, so all four must have been
    // used. Four digits can't overflow sixteen bits.
    if (std::from_chars(digits.begin(), digits.end(), unit, 16).ptr != digits.end())
        return malformed_behind(invalid_escape);
    return unit;
}

}  // namespace quenro::json
