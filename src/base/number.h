#pragma once

// Numbers to and from text, the same in every locale. A reader takes the whole text or nothing: white space
// is not skipped.

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace quenro {

// An optional sign and decimal digits that fit the type. Unsigned types take "+" but not "-".
template <std::integral Integer = int64_t>
std::optional<Integer> parse_integer(std::string_view text) {
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    const auto* end = text.data() + text.size();
    Integer value{};
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// A decimal number with an optional sign, fraction and exponent, or "inf", "infinity" or "nan" in any case.
// A number too large for the type reads as infinite, and one too small as zero.
std::optional<double> parse_double(std::string_view text);
std::optional<float> parse_float(std::string_view text);

// The fewest digits that read back as the same number, never with an exponent: "1.5", "100", "-0", "NaN", "inf".
std::string format_shortest(double value);
std::string format_shortest(float value);

// Cuts off the fraction. A value out of range gives the nearest bound, and NaN gives 0.
template <std::integral Integer, std::floating_point Float>
Integer saturating_cast(Float value) {
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(value)) return 0;
    if (value <= static_cast<Float>(Limits::min())) return Limits::min();
    if (value >= static_cast<Float>(Limits::max())) return Limits::max();
    return static_cast<Integer>(value);
}

}  // namespace quenro
