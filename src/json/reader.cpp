// The reader's grammar: values, arrays and objects. Literals, numbers and strings are in reader_scalars.cpp.

#include "json/reader.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <fmt/format.h>

#include "json/messages.h"

namespace quenro::json {
namespace {

constexpr std::string_view end_in_list = "EOF while parsing a list";
constexpr std::string_view end_in_object = "EOF while parsing an object";
constexpr std::string_view trailing_comma = "trailing comma";
constexpr std::string_view trailing_characters = "trailing characters";
constexpr std::string_view recursion_limit = "recursion limit exceeded";

}  // namespace

Result<Value> parse(std::string_view text, std::size_t most_values) {
    // The copy in `most_values` is the countdown itself: nested reads share it by reference.
    Reader reader(text);
    Value value = TRY(reader.read_value(most_values));
    TRY(reader.finish());
    return value;
}

// Tells the type from the first character alone, so `t` promises a boolean that only the later
// scan confirms. Calling it again without reading gives the same answer: the position stays on the
// value, and a colon owed since `next_key` is taken once.
Result<Type> Reader::peek() {
    skip_space();
    if (std::exchange(colon_due_, false)) {
        if (!consume(':')) return malformed(at_end() ? end_in_object : "expected `:`");
        skip_space();
    }
    if (at_end()) return malformed(end_in_value);

    switch (text_[position_]) {
        case '"': return Type::String;
        case '{': return Type::Object;
        case '[': return Type::Array;
        case 't':
        case 'f': return Type::Boolean;
        case 'n': return Type::Null;
        default: break;
    }
    if (next_is('-') || next_is_digit()) return Type::Number;
    return malformed(expected_value);
}

Result<Value> Reader::read_value() {
    std::size_t values_left = any_number_of_values;
    return read_value(values_left);
}

Result<Value> Reader::read_value(std::size_t& values_left) {
    const Type type = TRY(peek());
    // Containers cost one as well as their contents: `[1,2]` needs three, and a limit of two fails
    // at the `2`. Keys cost nothing.
    if (values_left == 0) return refuse("too many values");
    --values_left;

    if (type == Type::Array) return read_array(values_left);
    if (type == Type::Object) return read_object(values_left);
    return scan_scalar(type);
}

Result<std::string_view> Reader::read_string() {
    if (TRY(peek()) != Type::String) return refuse_type("a string");
    ++values_read_;
    return scan_string();
}

Result<Value> Reader::read_scalar(std::string_view expected) {
    const Type type = TRY(peek());
    if (type == Type::Array || type == Type::Object) return refuse_type(expected);
    return scan_scalar(type);
}

Result<Value> Reader::read_array(std::size_t& values_left) {
    TRY(begin_array());
    // Nested arrays share `open_items_` as a stack, each owning the part from its `first` on. In
    // `[1,[2,3]]` the inner array starts at 1, moves out its two items and erases them before the
    // outer one pushes the result. `first` is an index because a push may reallocate.
    const std::size_t first = open_items_.size();
    while (TRY(next_element())) open_items_.push_back(TRY(read_value(values_left)));

    const auto own = open_items_.begin() + static_cast<std::ptrdiff_t>(first);
    Array items(std::make_move_iterator(own), std::make_move_iterator(open_items_.end()));
    open_items_.erase(own, open_items_.end());
    return Value(std::move(items));
}

Result<Value> Reader::read_object(std::size_t& values_left) {
    TRY(begin_object());
    const std::size_t first = open_members_.size();
    while (const auto key = TRY(next_key())) {
        // The member is found again by index, since nested objects push onto the same vector and
        // could invalidate a reference. They erase their own members before returning, so `place`
        // still holds.
        const std::size_t place = open_members_.size();
        open_members_.emplace_back(*key, nullptr);
        Value value = TRY(read_value(values_left));
        open_members_[place].value = std::move(value);
    }

    const auto own = open_members_.begin() + static_cast<std::ptrdiff_t>(first);
    Object object = Object::moved_from({own, open_members_.end()});
    open_members_.erase(own, open_members_.end());
    return Value(std::move(object));
}

// Each pass skips a scalar, opens a container or closes one. For `[1]` the first pass opens the
// array, the second skips the 1, and the third pops it; `continue` then goes to the loop's
// condition, which ends the loop.
Result<void> Reader::skip_value() {
    std::vector<Type> open;  // in place of recursion, since the depth has no limit here
    do {
        if (!open.empty()) {
            const bool more = open.back() == Type::Array ? TRY(next_element()) : TRY(next_key()).has_value();
            if (!more) {
                open.pop_back();
                continue;
            }
        }
        const Type type = TRY(peek());
        if (type == Type::Array || type == Type::Object) {
            if (check_skipped_ && depth_ == max_depth) return malformed(recursion_limit);
            enter();
            open.push_back(type);
        } else {
            TRY(skip_scalar(type));
        }
    } while (!open.empty());
    return {};
}

Result<void> Reader::skip_scalar(Type type) {
    if (type == Type::Number && check_skipped_) {
        TRY(scan_scalar(type));  // which counts it, and refuses one beyond a double
        return {};
    }
    ++values_read_;
    if (type == Type::Number) {
        TRY(scan_number());
    } else if (type == Type::String) {
        TRY(scan_string());
    } else {
        TRY(scan_literal());
    }
    return {};
}

Result<void> Reader::spend(std::size_t bytes) {
    // Compared before subtracting, so the budget can't fall below zero; a refused request leaves
    // it unchanged.
    if (bytes > record_bytes_left_) return refuse("too many values");
    record_bytes_left_ -= bytes;
    return {};
}

Result<void> Reader::begin_object(std::string_view expected) {
    return begin(Type::Object, expected);
}

Result<std::optional<std::string_view>> Reader::next_key() {
    skip_space();
    if (at_end()) return malformed(end_in_object);
    if (next_is('}')) {
        leave();
        return std::nullopt;
    }

    if (!std::exchange(just_opened_, false)) {
        if (!consume(',')) return malformed("expected `,` or `}`");
        skip_space();
        if (at_end()) return malformed(end_in_value);
        if (next_is('}')) return malformed(trailing_comma);
    }
    if (!next_is('"')) return malformed("key must be a string");
    // The colon is left to the next `peek`, so the value must be read or skipped before asking for
    // another key. Otherwise this function meets the `:` and refuses it for want of a comma.
    colon_due_ = true;
    return TRY(scan_string());
}

Result<void> Reader::begin_array(std::string_view expected) {
    return begin(Type::Array, expected);
}

// Moves up to an element without reading it. For `[1,` it still returns true, and the `peek` that
// follows reports the missing value.
Result<bool> Reader::next_element() {
    skip_space();
    if (at_end()) return malformed(end_in_list);
    if (next_is(']')) {
        leave();
        return false;
    }

    if (!std::exchange(just_opened_, false)) {
        if (!consume(',')) return malformed("expected `,` or `]`");
        skip_space();
        if (next_is(']')) return malformed(trailing_comma);
    }
    return true;
}

// For callers that have taken all the elements they want. A further element, as in `[1,2]` after
// one was read, is refused as trailing characters.
Result<void> Reader::end_array() {
    skip_space();
    if (at_end()) return malformed(end_in_list);
    if (next_is(']')) {
        leave();
        return {};
    }

    if (consume(',')) {
        skip_space();
        if (next_is(']')) return malformed(trailing_comma);
    }
    return malformed(trailing_characters);
}

Result<void> Reader::finish() {
    skip_space();
    if (!at_end()) return malformed(trailing_characters);
    return {};
}

Result<void> Reader::begin(Type type, std::string_view expected) {
    if (TRY(peek()) != type) return refuse_type(expected);
    if (depth_ == max_depth) return malformed(recursion_limit);
    enter();
    return {};
}

// Expects the position on the opening bracket and the depth limit already checked by the caller.
void Reader::enter() {
    ++values_read_;
    ++position_;
    ++depth_;
    just_opened_ = true;
}

void Reader::leave() {
    ++position_;
    --depth_;
    // An empty container never used up its flag. Left set, it would excuse the parent from its
    // comma, and `[[]1]` would be accepted.
    just_opened_ = false;
}

void Reader::skip_space() {
    while (next_is(' ') || next_is('\n') || next_is('\t') || next_is('\r')) ++position_;
}

std::unexpected<Error> Reader::refuse(std::string_view message) const {
    const std::string_view read = text_.substr(0, position_);
    const auto line = std::ranges::count(read, '\n') + 1;
    const std::size_t line_start = line == 1 ? 0 : read.rfind('\n') + 1;
    return fail(fmt::format("{} at line {} column {}", message, line, position_ - line_start));
}

// A scalar is scanned so that the message can show it and the position lies behind it; if it is
// malformed, its own failure is returned instead. A container is only stepped into by one byte,
// and an empty one stands in for it, since the message names just its kind.
std::unexpected<Error> Reader::refuse_type(std::string_view expected) {
    const Type type = TRY(peek());
    if (type != Type::Array && type != Type::Object) return refuse(invalid_type(TRY(scan_scalar(type)), expected));

    ++position_;
    return refuse(invalid_type(type == Type::Array ? Value(Array()) : Value(Object()), expected));
}

std::unexpected<Error> Reader::malformed(std::string_view message) {
    // Steps over the offending byte so that the column includes it: in `[x` the failure is at
    // column 2. At the end there is nothing to step over.
    if (!at_end()) ++position_;
    return malformed_behind(message);
}

std::unexpected<Error> Reader::malformed_behind(std::string_view message) {
    // Set for bad syntax only; a plain `refuse` leaves the flag alone, which is how callers tell
    // the two apart.
    met_syntax_error_ = true;
    return refuse(message);
}

}  // namespace quenro::json
