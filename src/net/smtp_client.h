#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/task.h"
#include "base/thread_pool.h"
#include "net/mail_message.h"

namespace quenro {

enum class SmtpSecurity { None, StartTlsIfOffered, StartTls, Tls };

struct SmtpServer {
    std::string host;
    uint16_t port = 0;
    SmtpSecurity security = SmtpSecurity::None;
    std::string user;
    std::optional<std::string> password;  // Without one, the client doesn't sign in.
    std::string greeting_name;            // Empty for this machine's name.
};

// Reads "smtps://user:password@host:port/greeting-name", or "smtp://..." with an optional "?tls=required" or
// "?tls=opportunistic". The error never repeats the text.
Result<SmtpServer> parse_smtp_url(std::string_view text);

// Sends mail, each message once and over a connection of its own, checking TLS certificates. It must outlive its calls.
//
// It has threads of its own in place of HttpClient's loop: curl blocks while a mail server thinks about a message,
// which on that loop would hold up every payment.
class SmtpClient {
public:
    SmtpClient();

    // Gives the server 20 seconds. Await it on a `ThreadPool`, where it also resumes.
    Task<Result<void>> send(SmtpServer server, MailMessage message);

    // Fails the mails under way, within a second, and all later ones.
    void stop() { stopped_ = true; }

private:
    std::atomic<bool> stopped_ = false;
    ThreadPool threads_;
};

}  // namespace quenro
