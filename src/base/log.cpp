#include "base/log.h"

#include <string>

#include "base/text.h"

namespace quenro {

void log_line(std::FILE* stream, std::string_view prefix, std::string_view message) {
    std::string line(prefix);
    for (const char32_t c : Chars(message)) append_char(line, is_control(c) ? U' ' : c);
    line += '\n';

    // A log that can't be written has nowhere to say so.
    (void)std::fwrite(line.data(), 1, line.size(), stream);
    (void)std::fflush(stream);
}

}  // namespace quenro
