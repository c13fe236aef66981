#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "json/value.h"

namespace quenro::json {

// The text of a value without any white space. Members come in byte order of their keys.
std::string write(const Value& value);

// The same with one member or element a line, two spaces a level, and no final line end.
std::string write_pretty(const Value& value);

// A text as a JSON string, quote marks included.
std::string quote(std::string_view text);

enum class Spacing : std::uint8_t { Compact, Indented };

// Writes JSON text piece by piece, for when members must keep an order of their own or a tree would be wasteful.
// It places the commas and line ends; the caller pairs the brackets and puts a key before each member.
//
// Only quote marks, backslashes and U+0000 to U+001F are escaped. Bytes that are not UTF-8 are written as U+FFFD,
// so that whatever is written can be read again.
class Writer {
public:
    explicit Writer(Spacing spacing = Spacing::Compact);

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }
    void key(std::string_view name);
    // The same for a key that holds nothing to escape and is valid UTF-8, such as a record's.
    void plain_key(std::string_view name);

    void value(const Value& value);
    void string(std::string_view text);
    // The fewest digits that read back as the same 32-bit number: 0.1, where a `Value` gives 0.10000000149011612.
    void float32(float number);

    std::string take() && { return std::move(text_); }

private:
    void open(char bracket);
    void close(char bracket);
    void separate();
    void break_line();
    void number(const Value& number);
    void word(std::string_view word);

    std::string text_;
    Spacing spacing_;
    std::size_t depth_ = 0;
    bool has_content_ = false;  // of the innermost open array or object
    bool after_key_ = false;
};

}  // namespace quenro::json
