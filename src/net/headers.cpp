#include "net/headers.h"

#include <algorithm>
#include <utility>

#include "base/text.h"

namespace quenro {
namespace {

auto named(std::string_view name) {
    return [name](const Header& field) { return equal_ignoring_ascii_case(field.name, name); };
}

bool is_token_byte(char c) {
    return is_ascii_alphanumeric(c) || std::string_view("-!#$%&'*+.^_`|~").contains(c);
}

bool is_value_byte(unsigned char c) {
    return c == '\t' || (c >= ' ' && c != 0x7F);
}

}  // namespace

Headers::Headers(std::initializer_list<Header> fields) {
    fields_.reserve(fields.size());
    for (const auto& [name, value] : fields) add(name, value);
}

void Headers::add(std::string_view name, std::string value) {
    fields_.push_back({.name = ascii_lower(name), .value = std::move(value)});
}

void Headers::set(std::string_view name, std::string value) {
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
    return value && is_visible_ascii(*value) ? value : std::nullopt;
}

std::vector<std::string_view> Headers::get_all(std::string_view name) const {
    std::vector<std::string_view> values;
    for (const auto& field : fields_) {
        if (named(name)(field)) values.emplace_back(field.value);
    }
    return values;
}

bool Headers::can_be_sent() const {
    return std::ranges::all_of(fields_, [](const Header& field) {
        return !field.name.empty() && std::ranges::all_of(field.name, is_token_byte) &&
               std::ranges::all_of(field.value, is_value_byte);
    });
}

bool is_visible_ascii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c == '\t' || (c >= ' ' && c <= '~'); });
}

}  // namespace quenro
