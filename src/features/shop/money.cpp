/*
 * Writes an amount in cents as text for people.
 */
#include "features/shop/money.h"

#include <cstdlib>

#include <fmt/format.h>

namespace quenro::shop {

std::string format_money(int64_t cents, std::string_view currency) {
    // The sign is written apart, since -5 / 100 is 0 and would lose it: -5 gives "-0.05".
    return fmt::format("{}{}.{:02} {}", cents < 0 ? "-" : "", std::abs(cents / 100), std::abs(cents % 100), currency);
}

}  // namespace quenro::shop
