#pragma once

// Texts are UTF-8 in std::string. A "char" in these names is a Unicode scalar value, and white space and
// letter case are Unicode's unless a name says ASCII. Views that are returned point into the argument.

#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quenro {

inline constexpr char32_t replacement_char = U'\uFFFD';

// Removes the first char from `text`, which isn't empty. An ill-formed sequence gives `replacement_char`.
char32_t pop_char(std::string_view& text);
void append_char(std::string& text, char32_t c);

// The chars of a text, for loops and range algorithms: `for (const char32_t c : Chars(text))`.
class Chars {
public:
    class Iterator {
    public:
        using value_type = char32_t;
        using difference_type = std::ptrdiff_t;

        explicit Iterator(std::string_view text) : rest_(text) { ++*this; }

        char32_t operator*() const { return current_; }
        Iterator& operator++() {
            ended_ = rest_.empty();
            if (!ended_) current_ = pop_char(rest_);
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return ended_; }

    private:
        std::string_view rest_;
        char32_t current_ = 0;
        bool ended_ = false;
    };

    explicit Chars(std::string_view text) : text_(text) {}

    Iterator begin() const { return Iterator(text_); }
    static std::default_sentinel_t end() { return {}; }

private:
    std::string_view text_;
};

bool is_utf8(std::string_view bytes);
// Each ill-formed sequence becomes one `replacement_char`.
std::string lossy_utf8(std::string_view bytes);

size_t count_chars(std::string_view text);
std::string_view first_chars(std::string_view text, size_t count);
// The longest beginning of at most `count` bytes that splits no char.
std::string_view first_bytes(std::string_view text, size_t count);
// The first `count` chars, then trimmed.
std::string take_chars(std::string_view text, size_t count);

bool is_white_space(char32_t c);
bool is_alphabetic(char32_t c);
bool is_alphanumeric(char32_t c);
// U+0000 to U+001F and U+007F to U+009F.
constexpr bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The ASCII classes take a char32_t or a single byte of a text alike.
constexpr bool is_ascii_digit(char32_t c) {
    return c >= '0' && c <= '9';
}
constexpr bool is_ascii_lower(char32_t c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool is_ascii_upper(char32_t c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool is_ascii_letter(char32_t c) {
    return is_ascii_lower(c) || is_ascii_upper(c);
}
constexpr bool is_ascii_alphanumeric(char32_t c) {
    return is_ascii_letter(c) || is_ascii_digit(c);
}

constexpr char ascii_lower(char c) {
    return is_ascii_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ascii_upper(char c) {
    return is_ascii_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

// Full case mapping, the same in every locale.
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

std::string_view trim(std::string_view text);
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);
bool is_blank(std::string_view text);
// Remove every leading or trailing byte that is one of `bytes`.
std::string_view trim(std::string_view text, std::string_view bytes);
std::string_view trim_start(std::string_view text, std::string_view bytes);
std::string_view trim_end(std::string_view text, std::string_view bytes);

// The rest of the text, or nothing when it doesn't begin or end that way.
std::optional<std::string_view> strip_prefix(std::string_view text, std::string_view prefix);
std::optional<std::string_view> strip_suffix(std::string_view text, std::string_view suffix);
// Removes `prefix`, which isn't empty, as many times as the text begins with it.
std::string_view strip_every_prefix(std::string_view text, std::string_view prefix);

// The text up to the first of `bytes`, or all of it.
std::string_view before_any(std::string_view text, std::string_view bytes);

struct Halves {
    std::string_view before;
    std::string_view after;
};
// The two sides of the first, or the last, `separator`.
std::optional<Halves> split_first(std::string_view text, std::string_view separator);
std::optional<Halves> split_last(std::string_view text, std::string_view separator);

// Keeps empty pieces, so there is always one piece more than there are separators.
std::vector<std::string_view> split(std::string_view text, std::string_view separator);
// The runs of other bytes between any of `bytes`; none is empty.
std::vector<std::string_view> split_any(std::string_view text, std::string_view bytes);
// The runs of chars between white space.
std::vector<std::string_view> split_words(std::string_view text);
// Lines end in LF or CR LF; the last one needn't.
std::vector<std::string_view> split_lines(std::string_view text);

// Appends each piece in turn, without the temporaries of `a + b + c`.
template <class... Pieces>
void append(std::string& text, const Pieces&... pieces) {
    (text.append(pieces), ...);
}

template <class Texts>
std::string join(const Texts& texts, std::string_view separator) {
    std::string joined;
    std::string_view between;
    for (const auto& text : texts) {
        joined.append(between).append(text);
        between = separator;
    }
    return joined;
}

// The chars of the text for which `keep` holds.
template <class Predicate>
std::string filter_chars(std::string_view text, Predicate keep) {
    std::string kept;
    for (const char32_t c : Chars(text)) {
        if (keep(c)) append_char(kept, c);
    }
    return kept;
}

// Replaces from left to right, never looking at what it has put in. `from` isn't empty.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

bool is_one_of(std::string_view text, std::span<const std::string_view> choices);
bool is_one_of(std::string_view text, std::initializer_list<std::string_view> choices);

}  // namespace quenro
