#pragma once

// A real SMTP server on loopback that keeps what it is sent.
//
//     TestMailServer mail;
//     TestServer server({.environment = mail.environment()});
//     ...
//     EXPECT_EQ(mail.next().subject, "Order #1 received - Bakery");
//
// It refuses mail to refused@ANY-DOMAIN, and keeps but never acknowledges one to stuck@ANY-DOMAIN.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/process.h"

namespace quenro {

// As an independent parser reads it, decoded.
struct ReceivedMail {
    std::string from;  // the address alone
    std::string from_name;
    std::string to;
    std::string reply_to;
    std::string subject;
    std::string body;  // with "\n" line ends, also after the last line
    std::vector<std::string> header_names;

    std::vector<std::string> recipients;  // of the envelope
    std::string greeting_name;
    std::string login;  // "user:password", or empty
    bool encrypted = false;
};

enum class MailTls { None, StartTls, Implicit };

class TestMailServer {
public:
    explicit TestMailServer(MailTls tls = MailTls::None);
    ~TestMailServer();

    // "127.0.0.1:PORT"
    const std::string& address() const { return address_; }
    // Makes a server send here, as "Quenro Mail <mail@quenro.example>", and trust the certificate.
    std::map<std::string, std::string> environment() const;

    // Waits for the oldest mail that wasn't taken yet. None coming, or a malformed one, ends the test.
    // Mails that are sent in the background arrive in any order.
    ReceivedMail next();
    // Whether `next` would have one at once.
    bool has_unread() const;

private:
    Path next_file() const;

    MailTls tls_;
    TemporaryFolder folder_;
    ChildProcess process_;
    std::string address_;
    size_t taken_ = 0;
};

}  // namespace quenro
