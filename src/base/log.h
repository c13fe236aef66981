#pragma once

// Log lines are written whole and at once, from any thread. Control characters become spaces, so that a
// visitor's text can't forge a line.

#include <cstdio>
#include <string_view>
#include <utility>

#include <fmt/core.h>

namespace quenro {

void log_line(std::FILE* stream, std::string_view prefix, std::string_view message);

// "Quenro: " and the message on standard output.
template <class... Args>
void log_info(fmt::format_string<Args...> format, Args&&... args) {
    log_line(stdout, "Quenro: ", fmt::format(format, std::forward<Args>(args)...));
}

// The same on standard error.
template <class... Args>
void log_failure(fmt::format_string<Args...> format, Args&&... args) {
    log_line(stderr, "Quenro: ", fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace quenro
