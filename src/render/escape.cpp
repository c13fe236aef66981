#include "render/escape.h"

#include <cstdint>
#include <cstring>

#include "json/writer.h"

namespace quenro {
namespace {

// Empty for a character that stands for itself.
constexpr std::string_view entity_of(char character) {
    switch (character) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '"': return "&quot;";
        default: return {};
    }
}

// Whether any of the eight bytes, read as one number, is a character that has an entity. Each test leaves a byte's
// top bit set where that byte is the character; only whether some bit is set counts, so borrows do no harm.
constexpr bool any_entity(std::uint64_t bytes) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t tops = 0x8080808080808080;
    const auto some_zero = [](std::uint64_t word) { return (word - ones) & ~word & tops; };
    return (some_zero(bytes ^ (ones * '&')) | some_zero(bytes ^ (ones * '<')) | some_zero(bytes ^ (ones * '>')) |
            some_zero(bytes ^ (ones * '"'))) != 0;
}

// The length of the longest beginning of `text` that stands for itself. Designers' texts are mostly such runs.
std::size_t plain_length(std::string_view text) {
    constexpr std::size_t word_size = sizeof(std::uint64_t);
    std::size_t length = 0;
    for (; length + word_size <= text.size(); length += word_size) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, text.data() + length, word_size);
        if (any_entity(bytes)) break;
    }
    while (length < text.size() && entity_of(text[length]).empty()) ++length;
    return length;
}

}  // namespace

void append_escaped_html(std::string& out, std::string_view text) {
    while (!text.empty()) {
        const auto plain = plain_length(text);
        out.append(text.substr(0, plain));
        if (plain == text.size()) return;
        out.append(entity_of(text[plain]));
        text.remove_prefix(plain + 1);
    }
}

std::string escape_html(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    append_escaped_html(escaped, text);
    return escaped;
}

std::size_t escaped_html_size(std::string_view text) {
    std::size_t size = text.size();
    while (!text.empty()) {
        const auto plain = plain_length(text);
        if (plain == text.size()) break;
        size += entity_of(text[plain]).size() - 1;
        text.remove_prefix(plain + 1);
    }
    return size;
}

std::string json_string(std::string_view text) {
    return json::quote(text);
}

}  // namespace quenro
