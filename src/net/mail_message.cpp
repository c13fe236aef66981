/*
 * Reads addresses as people type them into checked mailboxes, and writes a message out as headers,
 * an empty line and a body. An address is checked once, by parsing, and then copied into headers
 * as it stands, so a `Mailbox` has to come from `parse_mailbox`. Names and subjects are dealt with
 * at writing instead: control characters become spaces, then the text goes out plain or as encoded
 * words. The body takes a path of its own, line by line through quoted-printable.
 */
#include "net/mail_message.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "base/base64.h"
#include "base/clock.h"
#include "base/crypto.h"
#include "base/text.h"
#include "net/address.h"
#include "net/headers.h"
#include "net/url.h"

namespace quenro {
namespace {

constexpr size_t longest_local_part = 64;
// A line holds 998 bytes, and quoting may double a name.
constexpr size_t longest_plain_header_text = 300;
// An encoded word of this many bytes fits a line of 76 together with the header's name.
constexpr size_t bytes_per_encoded_word = 39;
constexpr size_t longest_body_line = 76;
constexpr std::string_view line_end = "\r\n";
constexpr std::string_view fold = "\r\n ";

// The limit counts bytes but the check goes by character, so 32 letters of two bytes fill it.
// Spaces, quotes, "<", ">" and "@" are refused, which lets an address stand unescaped between
// angle brackets.
bool is_local_part(std::string_view text) {
    const auto is_allowed = [](char32_t c) {
        if (c > 0x7F) return !is_control(c) && !is_white_space(c);
        return is_ascii_alphanumeric(c) || std::string_view(".!#$%&'*+-/=?^_`{|}~").contains(static_cast<char>(c));
    };
    return !text.empty() && text.size() <= longest_local_part && std::ranges::all_of(Chars(text), is_allowed);
}

Result<std::string> parse_address(std::string_view text) {
    const auto parts = split_last(text, "@");
    if (!parts) return fail("the address has no \"@\"");
    if (!is_local_part(parts->before)) return fail("the address isn't valid before its \"@\"");
    if (parts->after.starts_with('[') && is_ip_address(without_brackets(parts->after))) return std::string(text);

    const auto domain = domain_to_ascii(parts->after);
    if (!domain) return fail("the address has no valid domain");
    return fmt::format("{}@{}", parts->before, *domain);
}

std::string unquote(std::string_view name) {
    // The size check keeps a lone quote, which both begins and ends the text, from making `size()
    // - 2` wrap around.
    if (name.size() < 2 || !name.starts_with('"') || !name.ends_with('"')) return std::string(name);

    std::string unquoted;
    bool is_escaped = false;
    for (const char c : name.substr(1, name.size() - 2)) {
        // A backslash is dropped unless another one escaped it: `\"` gives `"`, and `\\` gives one
        // `\` and leaves the next character unescaped.
        is_escaped = c == '\\' && !is_escaped;
        if (!is_escaped) unquoted += c;
    }
    return unquoted;
}

std::string on_one_line(std::string_view text) {
    std::string line;
    for (const char32_t c : Chars(text)) append_char(line, is_control(c) ? U' ' : c);
    return line;
}

// A text that looks like an encoded word would be decoded by its reader, so it has to be encoded itself.
bool can_stay_plain(std::string_view line) {
    return is_visible_ascii(line) && !line.contains("=?") && line.size() <= longest_plain_header_text;
}

// Readers drop the white space between neighbouring encoded words, so the separator doesn't show
// up in the text. A full piece makes 52 characters of base64 and 12 around them; after "Reply-To:
// " that is a line of 74.
std::string encoded_words(std::string_view line, std::string_view separator) {
    std::vector<std::string> words;
    while (!line.empty()) {
        const auto piece = first_bytes(line, bytes_per_encoded_word);
        words.push_back(fmt::format("=?UTF-8?B?{}?=", base64_encode(piece)));
        line.remove_prefix(piece.size());
    }
    return join(words, separator);
}

std::string write_text(std::string_view text, std::string_view word_separator) {
    const auto line = on_one_line(text);
    return can_stay_plain(line) ? line : encoded_words(line, word_separator);
}

std::string write_mailbox(const Mailbox& mailbox) {
    if (mailbox.name.empty()) return mailbox.address;

    const auto name = on_one_line(mailbox.name);
    if (!can_stay_plain(name)) return fmt::format("{}{}<{}>", encoded_words(name, fold), fold, mailbox.address);
    // Backslashes go first; otherwise those put before the quotes would be doubled too.
    return fmt::format(R"("{}" <{}>)", replace_all(replace_all(name, "\\", "\\\\"), "\"", "\\\""), mailbox.address);
}

void append_quoted_printable(std::string& text, std::string_view line) {
    size_t column = 0;
    // Taken by reference because the test for the last character compares addresses, which a copy
    // would break.
    for (const char& c : line) {
        // Relays may strip a space that ends a line.
        const bool is_literal = (c > ' ' && c <= '~' && c != '=') || (c == ' ' && &c != &line.back());
        const auto piece = is_literal ? std::string(1, c) : fmt::format("={:02X}", static_cast<unsigned char>(c));
        // Stops at 75 characters to leave room for the "=" that marks a soft break. At column 73
        // an escape such as "=3D" moves whole to the next line.
        if (column + piece.size() >= longest_body_line) {
            append(text, "=", line_end);
            column = 0;
        }
        text += piece;
        column += piece.size();
    }
    text += line_end;
}

}  // namespace

Result<Mailbox> parse_mailbox(std::string_view text) {
    text = trim(text);
    // Without a closing ">" this splits an empty text, finds no "<", and the whole input is read
    // as a bare address.
    const auto parts = split_last(strip_suffix(text, ">").value_or(""), "<");
    if (!parts) return Mailbox{.address = TRY(parse_address(text))};

    auto address = TRY(parse_address(parts->after));
    return Mailbox{.name = unquote(trim(parts->before)), .address = std::move(address)};
}

std::string write_mail(const MailMessage& message) {
    std::string text;
    const auto add_header = [&](std::string_view name, std::string_view value) {
        append(text, name, ": ", value, line_end);
    };
    add_header("From", write_mailbox(message.from));
    add_header("To", write_mailbox(message.to));
    if (message.reply_to) add_header("Reply-To", write_mailbox(*message.reply_to));
    add_header("Subject", write_text(message.subject, fold));
    // Mail dates give the zone as an offset, where HTTP dates say "GMT".
    add_header("Date", replace_all(http_date(now_secs()), "GMT", "+0000"));
    add_header("Message-ID", fmt::format("<{}@{}>", random_token(), split(message.from.address, "@").back()));
    add_header("MIME-Version", "1.0");
    add_header("Content-Type", "text/plain; charset=utf-8");
    add_header("Content-Transfer-Encoding", "quoted-printable");

    text += line_end;
    for (const auto line : split_lines(message.body)) append_quoted_printable(text, line);
    return text;
}

std::string encode_header_text(std::string_view text) {
    return write_text(text, " ");
}

}  // namespace quenro
