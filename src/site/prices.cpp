/*
 * Reads prices from text, writes them in one form and works out the percentage saved.
 * `parse_price` is the one reader: text that it refuses is left as it was by `format_price` and
 * counts as no price for a saving.
 */
#include "site/prices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "base/number.h"
#include "base/text.h"

namespace quenro {

namespace {

// Sign, digits, point and exponent: a price is never written "inf" or "nan", which would read as numbers.
bool is_decimal_form(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return is_ascii_digit(c) || std::string_view("+-.eE").contains(c); });
}

}  // namespace

std::optional<double> parse_price(std::string_view text) {
    const std::string number = replace_all(trim(text), ",", "");
    // The first test looks at characters only, so an empty text passes it and `parse_double` has
    // the last word.
    return is_decimal_form(number) ? parse_double(number) : std::nullopt;
}

std::string format_price(std::string_view text) {
    const auto price = parse_price(text);
    if (!price) return std::string(text);

    const auto cents = saturating_cast<std::int64_t>(std::round(*price * 100));
    // Negating as unsigned also works for the lowest 64-bit value, which has no positive
    // counterpart.
    const auto magnitude = cents < 0 ? -static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);

    // The sign is written apart, since "-0.5" has 0 whole units and would lose it.
    std::string written = fmt::format("{}{}", cents < 0 ? "-" : "", fmt::group_digits(magnitude / 100));
    if (magnitude % 100 != 0) written += fmt::format(".{:02}", magnitude % 100);
    return written;
}

std::optional<double> item_number(std::span<const Field> fields, const Item& item, std::string_view kind) {
    const Field* field = field_of_kind(fields, kind);
    return field ? parse_price(text_at(item, field->key)) : std::nullopt;
}

std::string saving_text(std::span<const Field> fields, const Item& item) {
    const auto price = item_number(fields, item, "price");
    const auto former = item_number(fields, item, "was");
    // A former price above zero keeps the division below meaningful.
    const bool saves = price && former && *former > *price && *former > 0;
    if (!saves) return "";

    const double percent = std::round((*former - *price) / *former * 100);
    // A saving of 0.3% rounds to 0 but is shown as "-1%".
    return fmt::format("-{:.0f}%", std::max(1.0, percent));
}

}  // namespace quenro
