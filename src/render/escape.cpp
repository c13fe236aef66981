#include "render/escape.h"

#include <algorithm>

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

}  // namespace

std::string escape_html(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        if (const auto entity = entity_of(character); entity.empty()) {
            escaped += character;
        } else {
            escaped += entity;
        }
    }
    return escaped;
}

std::size_t escaped_html_size(std::string_view text) {
    std::size_t size = 0;
    for (const char character : text) size += std::max<std::size_t>(entity_of(character).size(), 1);
    return size;
}

std::string json_string(std::string_view text) {
    return json::quote(text);
}

}  // namespace quenro
