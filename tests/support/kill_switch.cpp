#include "support/kill_switch.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>

#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view file_name = "calls-left";
// More calls than any test makes, so that this counts them without killing the server.
constexpr int calls_counted_only = 1'000'000'000;

}  // namespace

KillSwitch::KillSwitch() : folder_(scratch_folder()) {}

std::map<std::string, std::string> KillSwitch::environment() const {
    return {{"LD_PRELOAD", KILL_SWITCH_LIBRARY}, {"QUENRO_KILL_SWITCH", folder_.path() / file_name}};
}

void KillSwitch::arm(int call) const {
    must(write_file(folder_.path() / file_name, fmt::format("{}", call - 1)));
}

std::string KillSwitch::take_count() const {
    // Under the lock that the server takes to count a call, so that it counts none once this has read the count.
    const auto path = folder_.path() / file_name;
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file || ::flock(file.number(), LOCK_EX) != 0) throw std::runtime_error("couldn't take the kill switch");
    auto left = must(read_file(path));
    must(remove_path(path));
    return left;
}

bool KillSwitch::disarm() const {
    return take_count() == "-1";
}

void KillSwitch::wait_for_quiet() const {
    constexpr auto quiet_for = 300ms;
    constexpr auto longest_wait = 30s;
    const auto give_up = std::chrono::steady_clock::now() + longest_wait;
    arm(calls_counted_only);
    auto quiet_since = std::chrono::steady_clock::now();
    auto last = must(read_file(folder_.path() / file_name));
    while (std::chrono::steady_clock::now() - quiet_since < quiet_for && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(quiet_for / 10);
        auto now = must(read_file(folder_.path() / file_name));
        if (now != last) quiet_since = std::chrono::steady_clock::now();
        last = std::move(now);
    }
    (void)take_count();
}

}  // namespace quenro
