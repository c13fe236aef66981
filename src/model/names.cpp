/*
 * Turns free text into lower-case hyphenated slugs, and slugs into capitalised component names.
 */
#include "model/names.h"

#include "base/text.h"

namespace quenro {

std::string slugify(std::string_view text) {
    std::string slug;
    char previous = ' ';
    for (const char c : text) {
        if (is_ascii_alphanumeric(c)) {
            // A capital starts a word unless it follows another: "heroTitle" gives "hero-title",
            // but "HTMLPage" gives "htmlpage".
            const bool starts_word =
                !is_ascii_alphanumeric(previous) || (is_ascii_upper(c) && !is_ascii_upper(previous));
            if (starts_word && !slug.empty()) slug += '-';
            slug += ascii_lower(c);
        }
        previous = c;
    }
    return slug;
}

std::string component_name(std::string_view text) {
    std::string name;
    char previous = '-';
    for (const char c : slugify(text)) {
        if (c != '-') name += previous == '-' ? ascii_upper(c) : c;
        previous = c;
    }
    // A name must not be empty or start with a digit: "3 steps" gives "Part3Steps".
    return name.empty() || is_ascii_digit(name.front()) ? "Part" + name : name;
}

}  // namespace quenro
