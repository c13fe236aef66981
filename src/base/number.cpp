/*
 * Builds on std::from_chars and std::to_chars, which ignore the locale, and adds what they leave
 * out: a leading "+", a value for numbers out of range, and shortest digits without an exponent.
 * For each direction, double and float share one template.
 */
#include "base/number.h"

#include <algorithm>

#include "base/text.h"

namespace quenro {
namespace {

// Tells overflow from underflow in an unsigned decimal number that has a digit other than 0.
bool is_above_one(std::string_view number) {
    // The place of the point less that of the first digit other than 0 tells the size: "123" gives
    // 3 - 0 = 3, "0.001" gives 1 - 4 = -3. An exponent is added, so "0.001e400" gives 397, an
    // overflow.
    const auto digits = before_any(number, "eE");
    const auto point = static_cast<double>(std::min(digits.find('.'), digits.size()));
    const auto magnitude = point - static_cast<double>(digits.find_first_not_of("0."));
    if (digits.size() == number.size()) return magnitude > 0;
    return magnitude + parse_double(number.substr(digits.size() + 1)).value_or(0) > 0;
}

template <std::floating_point Float>
std::optional<Float> parse_decimal(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    // from_chars would take a second sign, and "nan(...)".
    if (text.starts_with('-') || text.ends_with(')')) return std::nullopt;

    const auto* end = text.data() + text.size();
    Float value{};
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc::invalid_argument || stop != end) return std::nullopt;
    // from_chars leaves `value` unset here and gives the same error for too large and too small.
    if (error == std::errc::result_out_of_range)
        value = is_above_one(text) ? std::numeric_limits<Float>::infinity() : 0;
    return negative ? -value : value;
}

// The fixed notation of to_chars spells out a large number's exact value, so the digits come from the scientific one.
template <std::floating_point Float>
std::string format_positional(Float value) {
    if (std::isnan(value)) return "NaN";
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return text + "inf";

    char buffer[32];
    auto* end = std::to_chars(std::begin(buffer), std::end(buffer), std::abs(value), std::chars_format::scientific).ptr;
    const auto [mantissa, exponent] = *split_first({buffer, end}, "e");
    auto digits = replace_all(mantissa, ".", "");
    // 1234.5 comes as "1.2345e+03", so 4 of the digits "12345" are whole. 0.05 comes as "5e-02",
    // which gives -1, so one 0 goes between "0." and "5". 100 comes as "1e+02" and is filled up to
    // 3 digits.
    const int whole_digits = *parse_integer<int>(exponent) + 1;

    if (whole_digits <= 0) return text.append("0.").append(static_cast<size_t>(-whole_digits), '0').append(digits);
    const auto point = static_cast<size_t>(whole_digits);
    if (point < digits.size()) {
        digits.insert(point, ".");
    } else {
        digits.resize(point, '0');
    }
    return text + digits;
}

}  // namespace

std::optional<double> parse_double(std::string_view text) {
    return parse_decimal<double>(text);
}
std::optional<float> parse_float(std::string_view text) {
    return parse_decimal<float>(text);
}

std::string format_shortest(double value) {
    return format_positional(value);
}
std::string format_shortest(float value) {
    return format_positional(value);
}

}  // namespace quenro
