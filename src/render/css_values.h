#pragma once

// The designer's values as CSS.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenro {

// "12px" for a whole number, else with exactly one decimal.
std::string css_px(float length);

// The trimmed text, with "px" added when it is a bare number.
std::string px_text(std::string_view length);

// The number in a length such as "240px"; none for any other unit.
std::optional<float> pixels_of(std::string_view length);

// "$onPrimary" gives "var(--on-primary)"; what names no colour token stays as it is.
std::string css_value(std::string_view value);

// `css_value` of each word: "1px solid $line" gives "1px solid var(--line)".
std::string css_border(std::string_view border);

// The keyword for a layout's `align` or `justify`; empty for an unknown value.
std::string_view align_keyword(std::string_view value);

// The same for an override, where an unknown value is taken to be CSS already.
std::string_view over_align_keyword(std::string_view value);

// The box-shadow of "sm", "md" or "lg"; empty for any other name.
std::string_view shadow_preset(std::string_view name);

// The grid-template-columns of that many equal columns; 0 counts as 1.
std::string equal_columns(std::uint32_t count);

// The selector of a class, escaped where CSS needs it: "3-steps-n5" may not begin with a plain digit.
std::string class_selector(std::string_view name);

}  // namespace quenro
