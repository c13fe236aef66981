/*
 * Keeps header fields in a plain vector, searched from the front, so order and duplicates survive.
 * Names are lowered on the way in and compared without regard to case. Adding checks nothing:
 * `can_be_sent` judges the whole list afterwards, against byte tables built at compile time.
 */
#include "net/headers.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/text.h"

namespace quenro {
namespace {

// The predicate holds only a view, so it must not outlive the name.
auto named(std::string_view name) {
    return [name](const Header& field) { return equal_ignoring_ascii_case(field.name, name); };
}

// Every reply's fields are checked before they go out, so the checks are a look-up a byte.
using ByteClass = std::array<bool, 256>;

constexpr ByteClass token_bytes = [] {
    ByteClass bytes{};
    for (const unsigned char c : std::string_view("-!#$%&'*+.^_`|~")) bytes[c] = true;
    for (int c = 0; c < 256; ++c) bytes[c] = bytes[c] || is_ascii_alphanumeric(static_cast<char32_t>(c));
    return bytes;
}();

// Bytes from 0x80 up pass, so UTF-8 values can be sent; CR, LF, NUL and DEL can't.
constexpr ByteClass value_bytes = [] {
    ByteClass bytes{};
    for (int c = 0; c < 256; ++c) bytes[c] = c == '\t' || (c >= ' ' && c != 0x7F);
    return bytes;
}();

// Without a branch a byte: texts that pass are the usual case.
bool is_made_of(std::string_view text, const ByteClass& bytes) {
    bool all = true;
    for (const unsigned char c : text) all &= bytes[c];
    return all;
}

std::string lower_name(std::string_view name) {
    std::string lowered(name);
    for (char& c : lowered) c = ascii_lower(c);
    return lowered;
}

}  // namespace

Headers::Headers(std::initializer_list<Header> fields) {
    fields_.reserve(fields.size());
    for (const auto& [name, value] : fields) add(name, value);
}

void Headers::add(std::string_view name, std::string value) {
    fields_.push_back({.name = lower_name(name), .value = std::move(value)});
}

void Headers::set(std::string_view name, std::string value) {
    // All duplicates go and the new field joins at the end, so replacing the first of three fields
    // makes it the last.
    remove(name);
    add(name, std::move(value));
}

void Headers::remove(std::string_view name) {
    std::erase_if(fields_, named(name));
}

std::optional<std::string_view> Headers::get(std::string_view name) const {
    const auto found = std::ranges::find_if(fields_, named(name));
    if (found == fields_.end()) return std::nullopt;
    return found->value;
}

std::optional<std::string_view> Headers::get_visible(std::string_view name) const {
    const auto value = get(name);
    // Judges only the first field: when that one isn't visible ASCII, a later one of the same name
    // isn't tried.
    return value && is_visible_ascii(*value) ? value : std::nullopt;
}

std::vector<std::string_view> Headers::get_all(std::string_view name) const {
    std::vector<std::string_view> values;
    for (const auto& field : fields_) {
        if (named(name)(field)) values.emplace_back(field.value);
    }
    return values;
}

size_t Headers::count(std::string_view name) const {
    return static_cast<size_t>(std::ranges::count_if(fields_, named(name)));
}

bool Headers::can_be_sent() const {
    return std::ranges::all_of(fields_, [](const Header& field) {
        // An empty value passes, as there is no byte to reject, so the name needs its own check
        // for emptiness.
        return !field.name.empty() && is_made_of(field.name, token_bytes) && is_made_of(field.value, value_bytes);
    });
}

bool is_visible_ascii(std::string_view text) {
    // Bytes from 0x80 up fail whether `char` is signed or not: they are either negative or above
    // '~'.
    return std::ranges::all_of(text, [](char c) { return c == '\t' || (c >= ' ' && c <= '~'); });
}

}  // namespace quenro
