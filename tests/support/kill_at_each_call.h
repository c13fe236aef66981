#pragma once

#include <functional>

#include "support/kill_switch.h"
#include "support/test_server.h"

namespace quenro {

// An operation to be killed at each of its calls that make a step durable, first at its first, then at its second,
// until it runs whole. Before each try `prepare` runs, and then the server's work in the background has a moment to
// end; after each try, on the server restarted if it was killed, `check` runs.
// The operation is `act`, or the request that `ask` sends: that one's answer must come after the last durable call,
// so none comes when the server is killed, and one comes when it isn't.
struct KilledSteps {
    std::function<void()> prepare = [] {};
    std::function<void()> act;
    std::function<TestResponse()> ask;
    std::function<void()> check;
};

// Gives the number of calls that the operation made.
int kill_at_each_call(TestServer& server, const KillSwitch& kill, const KilledSteps& steps);

}  // namespace quenro
