#pragma once

#include <algorithm>
#include <cstddef>

#include "base/clock.h"
#include "net/server/event_loop.h"
#include "net/server_options.h"

namespace quenro {

// The pace that a body or an answer must keep: each byte that moves buys `1 / least_body_rate` of a second, but no
// more than the stall limit ahead of now. So a fast start buys no long trickle afterwards, a client that falls behind
// for that long is given up, whatever it sent before, and one that has kept its pace may pause for as long.
class Pace {
public:
    Pace(const ServerOptions& options, Instant start)
        : options_(&options), deadline_(options.least_body_rate == 0 ? no_deadline : start + options.body_grace) {}

    void moved(size_t bytes) {
        if (deadline_ == no_deadline) return;
        const auto earned =
            std::chrono::duration<double>(static_cast<double>(bytes) / static_cast<double>(options_->least_body_rate));
        deadline_ =
            std::min(Clock::now() + options_->stall_limit, deadline_ + std::chrono::duration_cast<Duration>(earned));
    }

    // When it has fallen behind, unless more moves first.
    Instant deadline() const { return deadline_; }

private:
    const ServerOptions* options_;
    Instant deadline_;
};

}  // namespace quenro
