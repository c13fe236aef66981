/*
 * Checks how mailboxes and SMTP URLs are parsed and how a message is written out. Both parsers
 * return a result, which the tests unwrap with `must` for good input and expect to be empty of a
 * value for bad input. The message test checks the form of every line rather than the exact text.
 */
#include <gmock/gmock.h>

#include "base/text.h"
#include "net/mail_message.h"
#include "net/smtp_client.h"
#include "support/results.h"

namespace quenro {
namespace {

TEST(Mailbox, IsReadWithOrWithoutAName) {
    // A row without `.name` expects an empty one. Within quotes, a comma and `<x>` are part of the
    // name, and the quotes and backslashes around them are dropped. A host outside ASCII comes
    // back in its `xn--` form.
    const struct {
        std::string text, name, address;
    } cases[] = {
        {.text = " anna+shop@example.com ", .address = "anna+shop@example.com"},
        {.text = "<root@localhost>", .address = "root@localhost"},
        {.text = "Anna B <anna@Bücher.example>", .name = "Anna B", .address = "anna@xn--bcher-kva.example"},
        {.text = R"("B, \"A\" <x>" <a@[10.0.0.1]>)", .name = R"(B, "A" <x>)", .address = "a@[10.0.0.1]"},
    };
    for (const auto& [text, name, address] : cases) {
        const auto mailbox = must(parse_mailbox(text));
        EXPECT_EQ(mailbox.name, name) << text;
        EXPECT_EQ(mailbox.address, address) << text;
    }
}

TEST(Mailbox, HoldsNothingThatCouldAddARecipientOrACommand) {
    // A line break would end an SMTP command and start another, and a comma or `>` would end the
    // address.
    for (const auto* text : {"", "anna", "@example.com", "anna@", "a@example.com, b@example.com", "a b@example.com",
                             "a@example.com\r\nRCPT TO:b", "a\r\nDATA\r\n@example.com", "a>@example.com"}) {
        EXPECT_FALSE(parse_mailbox(text)) << text;
    }
}

TEST(MailMessage, IsShortLinesOfAsciiWhateverItHolds) {
    std::string long_text;
    // Each round adds 11 bytes, 6 of them for the two Chinese characters, so name, subject and
    // body have 5,500 bytes without a line break.
    for (int i = 0; i < 500; ++i) long_text += "订单 no. ";
    const Mailbox mailbox{.name = long_text, .address = "anna@example.com"};

    const auto text = write_mail({.from = mailbox, .to = mailbox, .subject = long_text, .body = long_text + "\r"});
    // The pattern must match the whole line, so a lone CR or LF left over from the split fails
    // too, as does the "\r" added to the body if it is written as it is.
    for (const auto line : split(text, "\r\n")) EXPECT_THAT(std::string(line), testing::MatchesRegex("[ -~]{0,78}"));
}

TEST(SmtpUrl, GivesTheSecurityAndItsUsualPort) {
    // Without a port in the URL, the scheme and the `tls` parameter choose it: `smtp` alone gives
    // 25, with `tls` 587. A port in the URL wins, as 2465 does over 465.
    const struct {
        std::string url;
        SmtpSecurity security;
        uint16_t port;
    } cases[] = {
        {.url = "smtp://mail.example", .security = SmtpSecurity::None, .port = 25},
        {.url = "smtps://mail.example", .security = SmtpSecurity::Tls, .port = 465},
        {.url = "smtp://mail.example?tls=required", .security = SmtpSecurity::StartTls, .port = 587},
        {.url = "smtp://mail.example/?tls=opportunistic", .security = SmtpSecurity::StartTlsIfOffered, .port = 587},
        {.url = "smtps://mail.example:2465", .security = SmtpSecurity::Tls, .port = 2465},
    };
    for (const auto& [url, security, port] : cases) {
        const auto server = must(parse_smtp_url(url));
        EXPECT_EQ(server.security, security) << url;
        EXPECT_EQ(server.port, port) << url;
    }

    for (const auto* url : {"http://mail.example", "smtp://mail.example?tls=yes", "smtp://", "mail.example"}) {
        EXPECT_FALSE(parse_smtp_url(url)) << url;
    }
}

}  // namespace
}  // namespace quenro
