#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quenro::shop {

// "12.50 CAD" for 1250 cents.
std::string format_money(int64_t cents, std::string_view currency);

}  // namespace quenro::shop
