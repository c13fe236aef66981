#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/text.h"

namespace quenro::json {

// U+0000 to U+001F, which a JSON string can only hold as escapes.
constexpr bool is_below_space(char byte) {
    return static_cast<unsigned char>(byte) < ' ';
}

// Whether all eight bytes, read as one number, are ASCII that a string holds as it is: none is a quote mark, a
// backslash or below the space. Each test leaves a byte's top bit set where the byte fails it.
constexpr bool all_plain_ascii(std::uint64_t bytes) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t tops = 0x8080808080808080;
    const auto some_zero = [](std::uint64_t word) { return (word - ones) & ~word; };

    const std::uint64_t below_space = bytes - (ones * ' ');  // borrows into a top bit only past a failing byte
    const std::uint64_t quote = some_zero(bytes ^ (ones * '"'));
    const std::uint64_t backslash = some_zero(bytes ^ (ones * '\\'));
    return ((bytes | below_space | quote | backslash) & tops) == 0;
}

// The longest beginning of `text` that stands for itself in a JSON string: UTF-8 with no quote mark, backslash or
// character below the space. Reader and writer both move text in such runs.
inline std::string_view plain_run(std::string_view text) {
    constexpr std::string_view spelt_replacement = "\ufffd";
    constexpr std::size_t word_size = sizeof(std::uint64_t);

    std::string_view rest = text;
    while (rest.size() >= word_size) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, rest.data(), word_size);
        if (!all_plain_ascii(bytes)) break;
        rest.remove_prefix(word_size);
    }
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
