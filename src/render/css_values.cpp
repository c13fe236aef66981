/*
 * Translates the designer's lengths, colours, keywords and class names into CSS text. The
 * functions keep no state and report no errors: an unknown keyword gives an empty text or comes
 * back unchanged, and the caller decides what that means.
 */
#include "render/css_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "base/number.h"
#include "base/text.h"
#include "model/names.h"

namespace quenro {
namespace {

struct Keyword {
    std::string_view name;
    std::string_view css;
};

constexpr auto align_keywords = std::to_array<Keyword>({
    {.name = "start", .css = "flex-start"},
    {.name = "end", .css = "flex-end"},
    {.name = "center", .css = "center"},
    {.name = "stretch", .css = "stretch"},
    {.name = "between", .css = "space-between"},
    {.name = "around", .css = "space-around"},
});

constexpr auto shadow_presets = std::to_array<Keyword>({
    {.name = "sm", .css = "0 1px 2px rgba(16, 24, 40, .06), 0 1px 3px rgba(16, 24, 40, .1)"},
    {.name = "md", .css = "0 4px 8px -2px rgba(16, 24, 40, .1), 0 2px 4px -2px rgba(16, 24, 40, .06)"},
    {.name = "lg", .css = "0 12px 24px -4px rgba(16, 24, 40, .12), 0 4px 8px -2px rgba(16, 24, 40, .06)"},
});

// An empty result means an unknown name, so no entry may have an empty `css`.
std::string_view look_up(std::span<const Keyword> keywords, std::string_view name) {
    for (const auto& keyword : keywords) {
        if (keyword.name == name) return keyword.css;
    }
    return {};
}

// CSS allows every character from U+0080 on in a name, so all bytes of a longer UTF-8 sequence
// pass. The cast is needed where `char` is signed and such bytes are negative.
bool is_identifier_character(char character) {
    const bool beyond_ascii = static_cast<unsigned char>(character) >= 0x80;
    return is_ascii_alphanumeric(character) || character == '-' || character == '_' || beyond_ascii;
}

}  // namespace

// The saturating cast matters for huge floats, which count as whole but may not fit the integer.
// 12.34 gives "12.3px", and 12.96 rounds to "13.0px".
std::string css_px(float length) {
    if (std::trunc(length) == length) return std::to_string(saturating_cast<std::int64_t>(length)) + "px";
    return fmt::format("{:.1f}px", length);
}

std::string px_text(std::string_view length) {
    length = trim(length);
    return fmt::format("{}{}", length, parse_double(length) ? "px" : "");
}

// The unit is required, so "240" gives none. Space before the unit is accepted, as in "240 px",
// but not after it.
std::optional<float> pixels_of(std::string_view length) {
    const auto number = strip_suffix(length, "px");
    return number ? parse_float(trim(*number)) : std::nullopt;
}

std::string css_value(std::string_view value) {
    if (!value.starts_with('$')) return std::string(value);
    return "var(--" + slugify(value.substr(1)) + ")";
}

// Splits and joins at the same single space, so a colour such as "rgba(0, 0, 0, .1)" is cut into
// words and comes out whole.
std::string css_border(std::string_view border) {
    std::vector<std::string> words;
    for (const auto word : split(border, " ")) words.push_back(css_value(word));
    return join(words, " ");
}

std::string_view align_keyword(std::string_view value) {
    return look_up(align_keywords, value);
}

// An unknown value is returned as a view of the caller's own text, which must outlive the result.
std::string_view over_align_keyword(std::string_view value) {
    const auto keyword = align_keyword(value);
    return keyword.empty() ? value : keyword;
}

std::string_view shadow_preset(std::string_view name) {
    return look_up(shadow_presets, name);
}

// A plain "1fr" column grows with wide content; the minimum of 0 keeps the columns equal. CSS
// rejects a repeat count of 0, hence the lower bound.
std::string equal_columns(std::uint32_t count) {
    return fmt::format("repeat({}, minmax(0, 1fr))", std::max(count, 1U));
}

std::string class_selector(std::string_view name) {
    std::string selector = ".";
    for (const char character : name) {
        // While the selector is only ".", the next character is the first of the name. A hyphen is
        // escaped there too, since a digit could follow it.
        const bool bad_start = selector.size() == 1 && (is_ascii_digit(character) || character == '-');
        if (is_identifier_character(character) && !bad_start) {
            selector += character;
        } else {
            // The space ends the hexadecimal escape, or a following digit or letter from a to f
            // would be read as part of it. "3-steps" becomes ".\33 -steps".
            selector += fmt::format("\\{:x} ", static_cast<int>(character));
        }
    }
    return selector;
}

}  // namespace quenro
