#pragma once

#include <functional>

#include "support/kill_switch.h"
#include "support/test_server.h"

namespace quenro {

// An operation to be killed at each of its calls that make a step durable, first at its first, then at its second,
// until it runs whole. Before each try `prepare` runs; after each, on the server restarted if it was killed, `check`.
struct KilledSteps {
    std::function<void()> prepare = [] {};
    std::function<void()> act;
    std::function<void()> check;
};

// Gives the number of calls that the operation made.
int kill_at_each_call(TestServer& server, const KillSwitch& kill, const KilledSteps& steps);

}  // namespace quenro
