#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace quenro {

// For time limits and rates: it never jumps.
using Clock = std::chrono::steady_clock;
using Duration = Clock::duration;
using Instant = Clock::time_point;

inline constexpr int64_t seconds_per_day = 86'400;

// Whole seconds since 1970, as the databases store them.
int64_t now_secs();

// The UTC date as "2024-03-09", the key of daily counters.
std::string day_key(int64_t unix_seconds);
std::string today();

// "Sat, 09 Mar 2024 14:05:00 GMT"
std::string http_date(int64_t unix_seconds);

}  // namespace quenro
