#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace quenro {

struct Mailbox {
    std::string name;     // For display; any text, or empty.
    std::string address;  // As `parse_mailbox` gives it: safe in a header and in an SMTP command.
};

// Reads "anna@example.com" or "Anna <anna@example.com>", the name quoted or not. The domain is converted by IDNA.
Result<Mailbox> parse_mailbox(std::string_view text);

struct MailMessage {
    Mailbox from;
    Mailbox to;
    std::optional<Mailbox> reply_to;
    std::string subject;
    std::string body;  // Plain text with "\n" line ends.
};

// The message in its Internet form, dated now and with a new Message-ID. No name or subject can add a header.
std::string write_mail(const MailMessage& message);

// Any text as a header's value of one line. Control characters become spaces, and a text that isn't plain ASCII
// becomes the encoded words of RFC 2047.
std::string encode_header_text(std::string_view text);

}  // namespace quenro
