#include "support/kill_switch.h"

#include <stdexcept>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>

#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

constexpr std::string_view file_name = "calls-left";

}  // namespace

KillSwitch::KillSwitch() : folder_(scratch_folder()) {}

std::map<std::string, std::string> KillSwitch::environment() const {
    return {{"LD_PRELOAD", KILL_SWITCH_LIBRARY}, {"QUENRO_KILL_SWITCH", folder_.path() / file_name}};
}

void KillSwitch::arm(int call) const {
    must(write_file(folder_.path() / file_name, fmt::format("{}", call - 1)));
}

bool KillSwitch::disarm() const {
    // Under the lock that the server takes to count a call, so that it counts none once this has read the count.
    const auto path = folder_.path() / file_name;
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file || ::flock(file.number(), LOCK_EX) != 0) throw std::runtime_error("couldn't take the kill switch");
    const auto left = must(read_file(path));
    must(remove_path(path));
    return left == "-1";
}

}  // namespace quenro
