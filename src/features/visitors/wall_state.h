#pragma once

#include <chrono>

#include "app/rate_limit.h"

namespace quenro::visitors {

// What the walls of all sites keep in memory. Each member guards itself.
struct WallState {
    // Notes, by the client's address.
    RateLimit note_times{std::chrono::seconds(30)};
};

}  // namespace quenro::visitors
