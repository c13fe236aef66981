#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "json/value.h"

namespace quenro::json {

// Arrays and objects nest this deep, the outermost counted.
inline constexpr std::size_t max_depth = 127;
inline constexpr std::size_t any_number_of_values = SIZE_MAX;

// Reads a whole text as one value, strictly by RFC 8259; strings must be UTF-8.
// A failure names its place: "trailing comma at line 1 column 4".
// A tree can take thirty times the memory of its text, so a stranger's text is read with `most_values`.
Result<Value> parse(std::string_view text, std::size_t most_values = any_number_of_values);

// Reads JSON text piece by piece, without building a tree. The text must outlive the reader.
//
//     json::Reader reader(text);
//     TRY(reader.begin_object());
//     while (const auto key = TRY(reader.next_key())) {
//         if (*key == "name") name = TRY(reader.read_string());
//         else TRY(reader.skip_value());
//     }
//     TRY(reader.finish());
//
// After each key or element the caller reads or skips exactly one value. A key or string that it hands out lasts until
// the next one is read. Every failure ends with its line and column (in bytes), and nothing may be read after one.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // The type of the next value, judged by its first character. The value stays unread.
    Result<Type> peek();

    Result<Value> read_value();
    // The same, taking one from `values_left` for it and for each value within: "too many values" when none is left.
    Result<Value> read_value(std::size_t& values_left);
    Result<std::string_view> read_string();
    // Reads null, a boolean, a number or a string; an array or object is refused as not being what was `expected`.
    Result<Value> read_scalar(std::string_view expected);
    // Steps over a value, checking only its syntax: any depth and any size of number will do, unless
    // `check_skipped_values` was called.
    Result<void> skip_value();

    // From now on a skipped value must also be one that `parse` would take: nested no deeper than `max_depth`, and
    // with every number within the range of a double.
    void check_skipped_values() { check_skipped_ = true; }

    // How many values have been read or skipped so far, arrays and objects and all within them, keys not counted.
    std::size_t values_read() const { return values_read_; }

    // Lets the records read from here on take this many bytes between them; unlimited at first. Record readers
    // `spend` from it as they grow lists and maps, so that a short text can't make them build a vast record.
    void limit_records(std::size_t bytes) { record_bytes_left_ = bytes; }
    // Fails with "too many values" once the limit is spent.
    Result<void> spend(std::size_t bytes);

    // `expected` words the failure when the next value is of another type.
    Result<void> begin_object(std::string_view expected = "a map");
    // The next member's key, or none once the object has closed.
    Result<std::optional<std::string_view>> next_key();

    Result<void> begin_array(std::string_view expected = "a sequence");
    // Whether an element follows; false once the array has closed.
    Result<bool> next_element();
    // Closes an array that may hold no further element, in place of the last `next_element`.
    Result<void> end_array();

    // Checks that only white space is left.
    Result<void> finish();

    // The failure for well-formed text that is not what the caller wants, placed at the last byte read.
    std::unexpected<Error> refuse(std::string_view message) const;
    // The failure for a next value of the wrong type.
    std::unexpected<Error> refuse_type(std::string_view expected);
    // The failure for text that is malformed at the next byte.
    std::unexpected<Error> malformed(std::string_view message);

    // After a failure: whether it was the text's syntax that was at fault, rather than its shape.
    bool met_syntax_error() const { return met_syntax_error_; }

private:
    bool at_end() const { return position_ == text_.size(); }
    bool next_is(char wanted) const { return !at_end() && text_[position_] == wanted; }
    bool next_is_digit() const { return !at_end() && text_[position_] >= '0' && text_[position_] <= '9'; }
    bool consume(char wanted) {
        if (!next_is(wanted)) return false;
        ++position_;
        return true;
    }
    void skip_space();
    std::unexpected<Error> malformed_behind(std::string_view message);

    Result<void> begin(Type type, std::string_view expected);
    void enter();
    void leave();
    Result<Value> read_array(std::size_t& values_left);
    Result<Value> read_object(std::size_t& values_left);

    Result<void> skip_scalar(Type type);
    Result<Value> scan_scalar(Type type);
    Result<Value> scan_literal();
    Result<std::string_view> scan_number();
    Result<void> scan_digits();
    Result<std::string_view> scan_string();
    Result<void> scan_escape();
    Result<char32_t> scan_code_point();
    Result<char32_t> scan_code_unit();

    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t depth_ = 0;
    bool just_opened_ = false;  // the innermost array or object has had no element or member yet
    bool colon_due_ = false;    // a key was read; the colon is taken with the value
    bool met_syntax_error_ = false;
    bool check_skipped_ = false;
    std::size_t values_read_ = 0;
    std::size_t record_bytes_left_ = SIZE_MAX;
    std::string scratch_;  // the last string that held escapes, decoded
    // The members and elements read so far of all objects and arrays still open. One list of each for them all spares
    // each its own growing: it is made once, at its final size.
    std::vector<Member> open_members_;
    std::vector<Value> open_items_;
};

}  // namespace quenro::json
