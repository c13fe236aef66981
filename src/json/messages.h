#pragma once

// The wording of the failures that several readers share. Users see it.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"

namespace quenro::json {

inline constexpr std::string_view end_in_value = "EOF while parsing a value";
inline constexpr std::string_view expected_value = "expected value";
inline constexpr std::string_view number_out_of_range = "number out of range";

// "invalid type: integer `5`, expected a string"
std::string invalid_type(const Value& found, std::string_view expected);
// "invalid value: integer `256`, expected u8"
std::string invalid_value(const Value& found, std::string_view expected);
// "invalid length 3, expected an array of length 4"
std::string invalid_length(std::size_t length, std::string_view expected);
// "invalid length 5, expected fewer elements in array"
std::string too_many_elements(std::size_t length);
// "duplicate field `gap`"
std::string duplicate_field(std::string_view key);
// "missing field `name`"
std::string missing_field(std::string_view key);
// "unknown variant `up`, expected `left` or `right`"
std::string unknown_variant(std::string_view name, std::span<const std::string_view> accepted);

}  // namespace quenro::json
