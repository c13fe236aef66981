#include "support/kill_at_each_call.h"

#include <csignal>
#include <stdexcept>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace quenro {

int kill_at_each_call(TestServer& server, const KillSwitch& kill, const KilledSteps& steps) {
    constexpr int most_calls = 500;
    for (int call = 1; call <= most_calls; ++call) {
        SCOPED_TRACE(fmt::format("killed at call {}", call));
        steps.prepare();
        // Only the operation's own calls count, not those of what a start or `prepare` set going in the background.
        kill.wait_for_quiet();
        kill.arm(call);
        const auto answer = steps.ask ? steps.ask() : TestResponse{};
        if (steps.act) steps.act();
        const bool killed = kill.disarm();
        if (steps.ask) EXPECT_EQ(answer.status != 0, !killed) << "answered " << answer.status << " " << answer.body;
        if (killed) {
            server.stop(SIGKILL);
            server.start();
        }
        steps.check();
        if (!killed || testing::Test::HasFailure()) return call - 1;
    }
    throw std::runtime_error("the operation never ended");
}

}  // namespace quenro
