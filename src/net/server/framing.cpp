/*
 * Keeps a formatted date per thread and formats it anew only when the clock's second has changed.
 */
#include "net/server/framing.h"

#include <string>
#include <utility>

#include "base/clock.h"

namespace quenro {

std::string_view current_http_date() {
    thread_local int64_t written_at = -1;
    thread_local std::string date;
    const auto now = now_secs();
    if (std::exchange(written_at, now) != now) date = http_date(now);
    return date;
}

}  // namespace quenro
