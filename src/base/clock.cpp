/*
 * Reads the system clock in whole seconds and formats such counts in UTC, so the machine's time
 * zone never shifts a day or a header.
 */
#include "base/clock.h"

#include <fmt/chrono.h>

namespace quenro {

int64_t now_secs() {
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

std::string day_key(int64_t unix_seconds) {
    return fmt::format("{:%Y-%m-%d}", fmt::gmtime(unix_seconds));
}

std::string today() {
    return day_key(now_secs());
}

std::string http_date(int64_t unix_seconds) {
    return fmt::format("{:%a, %d %b %Y %H:%M:%S} GMT", fmt::gmtime(unix_seconds));
}

}  // namespace quenro
