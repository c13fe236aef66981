#pragma once

#include <cstddef>
#include <string_view>

#include "base/text.h"

namespace quenro::json {

// U+0000 to U+001F, which a JSON string can only hold as escapes.
constexpr bool is_below_space(char byte) {
    return static_cast<unsigned char>(byte) < ' ';
}

// The longest beginning of `text` that stands for itself in a JSON string: UTF-8 with no quote mark, backslash or
// character below the space. Reader and writer both move text in such runs.
inline std::string_view plain_run(std::string_view text) {
    constexpr std::string_view spelt_replacement = "\ufffd";

    std::string_view rest = text;
    while (!rest.empty()) {
        const char byte = rest.front();
        if (byte == '"' || byte == '\\' || is_below_space(byte)) break;
        if (static_cast<unsigned char>(byte) < 0x80) {
            rest.remove_prefix(1);
            continue;
        }

        std::string_view after = rest;
        if (pop_char(after) == replacement_char && !rest.starts_with(spelt_replacement)) break;
        rest = after;
    }
    return text.substr(0, text.size() - rest.size());
}

}  // namespace quenro::json
