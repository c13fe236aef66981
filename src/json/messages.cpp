/*
 * Words the failures that the codecs and the reader raise, as bare text to which `Reader::refuse`
 * adds a position. A found value goes through `describe`, which shows scalars with their content
 * and containers by kind alone. Its strings pass through `show_text` one character at a time, so a
 * quote mark or line break inside them can't blur the message.
 */
#include "json/messages.h"

#include <utility>

#include <fmt/format.h>

#include "base/text.h"
#include "json/writer.h"

namespace quenro::json {
namespace {

void append_shown(std::string& shown, char32_t character) {
    switch (character) {
        case '"': shown += "\\\""; return;
        case '\\': shown += "\\\\"; return;
        case '\t': shown += "\\t"; return;
        case '\n': shown += "\\n"; return;
        case '\r': shown += "\\r"; return;
        case '\0': shown += "\\0"; return;
        default: break;
    }
    if (is_control(character)) {
        shown += fmt::format("\\u{{{:x}}}", static_cast<unsigned>(character));
    } else {
        append_char(shown, character);
    }
}

std::string show_text(std::string_view text) {
    std::string shown = "\"";
    for (const char32_t character : Chars(text)) append_shown(shown, character);
    return shown + '"';
}

std::string describe(const Value& found) {
    switch (found.type()) {
        case Type::Null: return "null";
        case Type::Boolean: return fmt::format("boolean `{}`", write(found));
        case Type::Number:
            return fmt::format("{} `{}`", found.is_integer() ? "integer" : "floating point", write(found));
        case Type::String: return "string " + show_text(found.string_or());
        case Type::Array: return "sequence";
        case Type::Object: return "map";
    }
    // Reached only by a type without a case above, which is undefined behaviour, so a new type
    // needs its case there.
    std::unreachable();
}

}  // namespace

std::string invalid_type(const Value& found, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", describe(found), expected);
}

std::string invalid_value(const Value& found, std::string_view expected) {
    return fmt::format("invalid value: {}, expected {}", describe(found), expected);
}

std::string invalid_length(std::size_t length, std::string_view expected) {
    return fmt::format("invalid length {}, expected {}", length, expected);
}

std::string too_many_elements(std::size_t length) {
    return invalid_length(length, "fewer elements in array");
}

std::string duplicate_field(std::string_view key) {
    return fmt::format("duplicate field `{}`", key);
}

std::string missing_field(std::string_view key) {
    return fmt::format("missing field `{}`", key);
}

std::string unknown_variant(std::string_view name, std::span<const std::string_view> accepted) {
    // The separators close one backtick pair and open the next. Three names give "one of `a`, `b`,
    // `c`", while a single name stands alone, as no separator is used.
    const bool many = accepted.size() > 2;
    return fmt::format("unknown variant `{}`, expected {}`{}`", name, many ? "one of " : "",
                       fmt::join(accepted, many ? "`, `" : "` or `"));
}

}  // namespace quenro::json
