/*
 * Passes the arguments, `argv[0]` included, to the command runner and returns its result.
 */
#include <string_view>
#include <vector>

#include "base/heap.h"
#include "cli/command_line.h"

int main(int argc, char** argv) {
    quenro::keep_freed_memory();
    const std::vector<std::string_view> words(argv, argv + argc);
    return quenro::run_command_line(words);
}
