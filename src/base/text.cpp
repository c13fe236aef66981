/*
 * Reads, cuts, changes case in and searches UTF-8 text, leaving Unicode's tables and case rules to
 * ICU. Decoding goes through pop_checked, which takes one char off the front of a view: is_utf8
 * stops where that gives nothing, and pop_char turns it into the replacement char for the other
 * callers. The splitters build on split_first or on the trims, shortening their own copy of the
 * view each round. No state is kept between calls.
 */
#include "base/text.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quenro {
namespace {

constexpr size_t longest_sequence = 4;

bool is_ascii(char byte) {
    // The cast matters where char is signed: 0xC3 would be negative there and pass as less than
    // 0x80.
    return static_cast<unsigned char>(byte) < 0x80;
}
bool is_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80;
}

// Like pop_char, but an ill-formed sequence gives nothing.
std::optional<char32_t> pop_checked(std::string_view& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto available = static_cast<int32_t>(std::min(text.size(), longest_sequence));
    int32_t used = 0;
    UChar32 c = 0;
    // This reads the first byte unchecked, so the text mustn't be empty. It moves `used` on by at
    // least one even when the sequence is ill-formed, so loops that pop chars come to an end.
    U8_NEXT(bytes, used, available, c);
    text.remove_prefix(static_cast<size_t>(used));
    if (c < 0) return std::nullopt;
    return static_cast<char32_t>(c);
}

std::string map_bytes(std::string_view text, char (*map)(char)) {
    std::string mapped(text);
    std::ranges::transform(mapped, mapped.begin(), map);
    return mapped;
}

using CaseMapping = void(const char* locale, uint32_t options, icu::StringPiece, icu::ByteSink&, icu::Edits*,
                         UErrorCode&);

// The result goes through a sink because its length can differ from the text's: "ß" in upper case
// is "SS".
std::string map_case(std::string_view text, CaseMapping* map) {
    std::string mapped;
    icu::StringByteSink<std::string> sink(&mapped);
    UErrorCode status = U_ZERO_ERROR;
    map("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr, status);
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
    return mapped;
}

std::optional<Halves> split_at(std::string_view text, size_t position, size_t length) {
    if (position == std::string_view::npos) return std::nullopt;
    return Halves{.before = text.substr(0, position), .after = text.substr(position + length)};
}

}  // namespace

char32_t pop_char(std::string_view& text) {
    return pop_checked(text).value_or(replacement_char);
}

void append_char(std::string& text, char32_t c) {
    char bytes[longest_sequence];
    size_t used = 0;
    U8_APPEND_UNSAFE(bytes, used, c);
    text.append(bytes, used);
}

bool is_utf8(std::string_view bytes) {
    // Documents are mostly ASCII, which is passed a block at a time.
    constexpr size_t block = 32;
    while (!bytes.empty()) {
        if (bytes.size() >= block) {
            char all = 0;
            // The high bit of `all` ends up set if any of the 32 bytes has it set, so one test
            // covers the block.
            for (size_t i = 0; i < block; ++i) all = static_cast<char>(all | bytes[i]);
            if (is_ascii(all)) {
                bytes.remove_prefix(block);
                continue;
            }
        }
        // After this one char the block test is tried again. A tail of fewer than 32 bytes is
        // checked here char by char.
        if (!pop_checked(bytes)) return false;
    }
    return true;
}

std::string lossy_utf8(std::string_view bytes) {
    if (is_utf8(bytes)) return std::string(bytes);
    // A broken byte becomes three, so the text is measured first: growing by doubling would hold both copies at once.
    size_t size = 0;
    // Both passes decode alike, so the size is exact: "a", a stray 0xFF and "b" take 1 + 3 + 1 = 5
    // bytes.
    for (const char32_t c : Chars(bytes)) size += U8_LENGTH(c);
    std::string text;
    text.reserve(size);
    for (const char32_t c : Chars(bytes)) append_char(text, c);
    return text;
}

size_t count_chars(std::string_view text) {
    // A well-formed char has one byte that isn't a continuation: "né" is 3 bytes with 1
    // continuation, so 2 chars.
    return text.size() - static_cast<size_t>(std::ranges::count_if(text, is_continuation));
}

std::string_view first_chars(std::string_view text, size_t count) {
    auto rest = text;
    for (; count > 0 && !rest.empty(); --count) pop_char(rest);
    return text.substr(0, text.size() - rest.size());
}

// The byte at `count` is the first one left out. While it is a continuation, the cut lies inside a
// char and moves back: "né" cut at 2 gives "n".
std::string_view first_bytes(std::string_view text, size_t count) {
    while (count > 0 && count < text.size() && is_continuation(text[count])) --count;
    return text.substr(0, count);
}

std::string take_chars(std::string_view text, size_t count) {
    // The cut comes before the trim, so white space counts: 4 chars of " ab cd" are " ab ", which
    // becomes "ab".
    return std::string(trim(first_chars(text, count)));
}

bool is_white_space(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0;
}

bool is_alphabetic(char32_t c) {
    return u_isUAlphabetic(static_cast<UChar32>(c)) != 0;
}

bool is_alphanumeric(char32_t c) {
    return is_alphabetic(c) || (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0;
}

std::string ascii_lower(std::string_view text) {
    // map_bytes takes a pointer to a function from char to char, which picks the one-byte overload
    // rather than this function.
    return map_bytes(text, ascii_lower);
}
std::string ascii_upper(std::string_view text) {
    return map_bytes(text, ascii_upper);
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

std::string to_lower(std::string_view text) {
    return std::ranges::all_of(text, is_ascii) ? ascii_lower(text) : map_case(text, icu::CaseMap::utf8ToLower);
}

std::string to_upper(std::string_view text) {
    return std::ranges::all_of(text, is_ascii) ? ascii_upper(text) : map_case(text, icu::CaseMap::utf8ToUpper);
}

std::string_view trim(std::string_view text) {
    return trim_end(trim_start(text));
}

std::string_view trim_start(std::string_view text) {
    // `text` moves up only after the char just popped proved to be white space, so it stays in
    // front of the first that isn't.
    for (auto rest = text; !rest.empty() && is_white_space(pop_char(rest));) text = rest;
    return text;
}

std::string_view trim_end(std::string_view text) {
    while (!text.empty()) {
        const auto head = first_bytes(text, text.size() - 1);
        auto last = text.substr(head.size());
        // Bytes left in `last` after one pop mean an ill-formed tail: a space followed by a stray
        // 0x80 isn't trimmed.
        if (!is_white_space(pop_char(last)) || !last.empty()) break;
        text = head;
    }
    return text;
}

bool is_blank(std::string_view text) {
    return trim_start(text).empty();
}

std::string_view trim(std::string_view text, std::string_view bytes) {
    return trim_end(trim_start(text, bytes), bytes);
}

std::string_view trim_start(std::string_view text, std::string_view bytes) {
    // The search gives npos when the whole text is to go. Taking the minimum turns that into the
    // size, as substr throws beyond it.
    return text.substr(std::min(text.find_first_not_of(bytes), text.size()));
}

std::string_view trim_end(std::string_view text, std::string_view bytes) {
    const auto last = text.find_last_not_of(bytes);
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::optional<std::string_view> strip_prefix(std::string_view text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return std::nullopt;
    return text.substr(prefix.size());
}

std::string_view strip_every_prefix(std::string_view text, std::string_view prefix) {
    while (text.starts_with(prefix)) text.remove_prefix(prefix.size());
    return text;
}

std::optional<std::string_view> strip_suffix(std::string_view text, std::string_view suffix) {
    if (!text.ends_with(suffix)) return std::nullopt;
    return text.substr(0, text.size() - suffix.size());
}

std::string_view before_any(std::string_view text, std::string_view bytes) {
    return text.substr(0, text.find_first_of(bytes));
}

std::optional<Halves> split_first(std::string_view text, std::string_view separator) {
    return split_at(text, text.find(separator), separator.size());
}

std::optional<Halves> split_last(std::string_view text, std::string_view separator) {
    return split_at(text, text.rfind(separator), separator.size());
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    while (const auto halves = split_first(text, separator)) {
        pieces.push_back(halves->before);
        text = halves->after;
    }
    pieces.push_back(text);
    return pieces;
}

std::vector<std::string_view> split_any(std::string_view text, std::string_view bytes) {
    std::vector<std::string_view> pieces;
    // Trimming first makes each piece at least one byte long, so each round shortens the text.
    for (text = trim_start(text, bytes); !text.empty(); text = trim_start(text, bytes)) {
        pieces.push_back(before_any(text, bytes));
        text.remove_prefix(pieces.back().size());
    }
    return pieces;
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    while (!(text = trim_start(text)).empty()) {
        auto after = text;
        // `after` trails `rest` by one pop, so the white space that ends the word isn't part of
        // it.
        for (auto rest = text; !rest.empty() && !is_white_space(pop_char(rest));) after = rest;
        words.push_back(text.substr(0, text.size() - after.size()));
        text = after;
    }
    return words;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (const auto halves = split_first(text, "\n")) {
        lines.push_back(strip_suffix(halves->before, "\r").value_or(halves->before));
        text = halves->after;
    }
    // Text that ends in LF gets no empty line after it, while an empty line before that LF is
    // kept.
    if (!text.empty()) lines.push_back(text);
    return lines;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string replaced;
    replaced.reserve(text.size());
    while (const auto halves = split_first(text, from)) {
        replaced.append(halves->before).append(to);
        text = halves->after;
    }
    replaced.append(text);
    return replaced;
}

bool is_one_of(std::string_view text, std::span<const std::string_view> choices) {
    return std::ranges::find(choices, text) != choices.end();
}

bool is_one_of(std::string_view text, std::initializer_list<std::string_view> choices) {
    // The span picks the other overload; passing `choices` as it is would call this function
    // again.
    return is_one_of(text, std::span(choices));
}

}  // namespace quenro
