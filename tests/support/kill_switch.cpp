#include "support/kill_switch.h"

#include <fmt/format.h>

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
    const auto left = read_file(folder_.path() / file_name).value_or("");
    must(remove_path(folder_.path() / file_name));
    return left == "-1";
}

}  // namespace quenro
