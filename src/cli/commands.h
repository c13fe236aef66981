#pragma once

#include <span>
#include <string_view>

#include "base/result.h"

namespace quenro {

// What follows the command's name. The table in command_line.cpp has checked how many there are.
using Arguments = std::span<const std::string_view>;

// A command's failure is printed after "quenro: ".

Result<void> run_serve(Arguments arguments);

// Serves the local network from a personal computer, with secrets of its own making, and opens the browser.
Result<void> run_host(Arguments arguments);

// Shows the hosted service's editor in a window, and ends with it. It runs no server.
Result<void> run_desktop(Arguments arguments);

// Lists the starters, one a line.
Result<void> run_templates(Arguments arguments);

// Prints a starter as a site document.
Result<void> run_json(Arguments arguments);

// Export a starter or a site file, to an archive if the name ends in ".zip" and else to a folder.
Result<void> run_html(Arguments arguments);
Result<void> run_react(Arguments arguments);

// Has Claude rebuild a screenshot, and writes that as a site of one page. No cap applies. On failure it writes no file.
Result<void> run_vision(Arguments arguments);

}  // namespace quenro
