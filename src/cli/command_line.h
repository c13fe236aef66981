#pragma once

#include <span>
#include <string_view>

namespace quenro {

// Runs the command that `words` name, the program's own name being the first, and gives the exit status:
// 0, 1 after a failure, or 2 for wrong use.
int run_command_line(std::span<const std::string_view> words);

}  // namespace quenro
