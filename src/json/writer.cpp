/*
 * Turns values into JSON text, either compact or indented by two spaces a level. A Writer appends
 * to a single string, and whatever it writes first passes through separate(), which decides on the
 * comma and line break. That decision rests on three pieces of state: the depth, whether the
 * innermost container has content, and whether a key has just been written. A whole tree is
 * written by recursion in value(). Code that drives a Writer itself must follow each key with
 * exactly one value.
 */
#include "json/writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <ostream>

#include <fmt/format.h>

#include "json/plain_run.h"

namespace quenro::json {
namespace {

constexpr std::size_t initial_capacity = 128;
constexpr std::size_t indent_width = 2;

// The decimal exponents at which a number is written without one.
struct PlainRange {
    int lowest;
    int highest;
};
constexpr PlainRange plain_float{.lowest = -6, .highest = 12};
// Both bounds are included: 1e15 is written 1000000000000000.0 but ten times that 1e+16, and
// 0.00001 stays plain while a tenth of it becomes 1e-6.
constexpr PlainRange plain_double{.lowest = -5, .highest = 15};

// Lays out `digits` times ten to the `exponent`, the point standing after the first digit.
void append_decimal(std::string& text, std::string_view digits, int exponent, PlainRange plain) {
    if (exponent < plain.lowest || exponent > plain.highest) {
        text += fmt::format("{}{}{}e{:+}", digits.front(), digits.size() > 1 ? "." : "", digits.substr(1), exponent);
        return;
    }
    if (exponent < 0) {
        // Digits 15 with exponent -3 give "0.", two zeros and "15": 0.0015.
        text.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
        return;
    }

    // The number of digits before the point. With exponent 2 it is three, so 12345 becomes 123.45
    // and 15 is padded to 150.0. The added ".0" makes the reader take the number for a double
    // again, not an integer.
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() > whole) {
        text.append(digits.substr(0, whole)).append(".").append(digits.substr(whole));
    } else {
        text.append(digits).append(whole - digits.size(), '0').append(".0");
    }
}

template <std::floating_point Number>
void append_float(std::string& text, Number number, PlainRange plain) {
    // Tests the sign bit rather than comparing with zero, so that minus zero keeps its sign.
    if (std::signbit(number)) text += '-';

    // Gives the shortest digits as "d.ddde+dd", or as "de+dd" when there is only one.
    std::array<char, 32> buffer{};
    const char* end = std::to_chars(buffer.begin(), buffer.end(), std::abs(number), std::chars_format::scientific).ptr;
    const std::string_view scientific(buffer.data(), end);
    const std::size_t mark = scientific.find('e');

    int exponent = 0;
    // Starts behind the sign, since from_chars does not accept a plus. The sign is applied on the
    // next line.
    std::from_chars(&scientific[mark + 2], end, exponent);
    if (scientific[mark + 1] == '-') exponent = -exponent;

    std::string_view digits = scientific.substr(0, mark);
    if (digits.size() > 1) {
        // Copies the first digit over the point so that the digits lie together: "1.25" becomes
        // "1125", and dropping the first character leaves "125".
        buffer[1] = buffer[0];
        digits.remove_prefix(1);
    }
    append_decimal(text, digits, exponent, plain);
}

// What stands for a byte that can't be in a string as it is.
std::string escape(char byte) {
    switch (byte) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\b': return "\\b";
        case '\t': return "\\t";
        case '\n': return "\\n";
        case '\f': return "\\f";
        case '\r': return "\\r";
        default: return is_below_space(byte) ? fmt::format("\\u{:04x}", static_cast<int>(byte)) : "\ufffd";
    }
}

void append_quoted(std::string& text, std::string_view rest) {
    text += '"';
    while (!rest.empty()) {
        const std::string_view run = plain_run(rest);
        text += run;
        // Without this, the line below would read past the end when the last run reaches it.
        if (run.size() == rest.size()) break;
        text += escape(rest[run.size()]);
        // Drops the run and the one byte just escaped, so each pass makes progress.
        rest.remove_prefix(run.size() + 1);
    }
    text += '"';
}

std::string write_with(Spacing spacing, const Value& value) {
    Writer writer(spacing);
    writer.value(value);
    return std::move(writer).take();
}

}  // namespace

std::string write(const Value& value) {
    return write_with(Spacing::Compact, value);
}

std::string write_pretty(const Value& value) {
    return write_with(Spacing::Indented, value);
}

std::string quote(std::string_view text) {
    std::string quoted;
    append_quoted(quoted, text);
    return quoted;
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
    return out << write(value);
}

std::ostream& operator<<(std::ostream& out, const Object& object) {
    // The object is deeply copied into a temporary Value for this call.
    return out << write(object);
}

Writer::Writer(Spacing spacing) : spacing_(spacing) {
    text_.reserve(initial_capacity);
}

void Writer::key(std::string_view name) {
    string(name);
    text_ += ':';
    if (spacing_ == Spacing::Indented) text_ += ' ';
    // Set only after string() has run, whose own call to separate() would have cleared it.
    after_key_ = true;
}

// Writes the name as it stands, so it must contain nothing that needs an escape.
void Writer::plain_key(std::string_view name) {
    separate();
    text_ += '"';
    text_ += name;
    text_ += spacing_ == Spacing::Indented ? "\": " : "\":";
    after_key_ = true;
}

void Writer::value(const Value& value) {
    switch (value.type()) {
        case Type::Null: word("null"); break;
        case Type::Boolean: word(value.bool_or() ? "true" : "false"); break;
        case Type::Number: number(value); break;
        case Type::String: string(value.as_string().value_or("")); break;
        case Type::Array:
            begin_array();
            // The recursion goes as deep as the value is nested.
            for (const Value& item : value.items()) this->value(item);
            end_array();
            break;
        case Type::Object:
            begin_object();
            for (const Member& member : value.members()) {
                key(member.key);
                this->value(member.value);
            }
            end_object();
            break;
    }
}

void Writer::string(std::string_view text) {
    separate();
    append_quoted(text_, text);
}

void Writer::float32(float number) {
    if (!std::isfinite(number)) {
        word("null");
        return;
    }
    separate();
    // Working on the float itself gives the shortest digits that identify it as a float: 0.1f is
    // written 0.1, where widening it first would give 0.10000000149011612.
    append_float(text_, number, plain_float);
}

void Writer::number(const Value& number) {
    separate();
    if (!number.is_integer()) {
        append_float(text_, number.f64_or(), plain_double);
        return;
    }
    // Only a negative integer has no unsigned form, and it is read as signed instead.
    const auto digits = number.as_u64() ? fmt::format_int(number.u64_or()) : fmt::format_int(number.i64_or());
    text_.append(digits.data(), digits.size());
}

void Writer::word(std::string_view word) {
    separate();
    text_ += word;
}

void Writer::open(char bracket) {
    separate();
    text_ += bracket;
    ++depth_;
    has_content_ = false;
}

void Writer::close(char bracket) {
    // Lowered first, so that the closing bracket lines up with the line that opened it. An empty
    // container gets no break and stays "[]" or "{}".
    --depth_;
    if (has_content_) break_line();
    text_ += bracket;
    // One flag serves all levels: the container around this one now holds at least this one.
    has_content_ = true;
}

void Writer::separate() {
    // A value after its key stays on the same line, and the outermost value needs no separator.
    // The exchange comes first so that the key flag is cleared at any depth.
    if (std::exchange(after_key_, false) || depth_ == 0) return;
    // In [1,2] the 1 finds the flag unset and sets it; the 2 finds it set and is preceded by a
    // comma.
    if (std::exchange(has_content_, true)) text_ += ',';
    break_line();
}

void Writer::break_line() {
    if (spacing_ == Spacing::Indented) text_.append("\n").append(depth_ * indent_width, ' ');
}

}  // namespace quenro::json
