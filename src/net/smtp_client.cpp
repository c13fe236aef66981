#include "net/smtp_client.h"

#include <chrono>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/text.h"
#include "net/broken_pipes.h"
#include "net/curl_loop.h"
#include "net/url.h"

namespace quenro {
namespace {

constexpr size_t most_connections = 8;
constexpr long time_limit_seconds = 20;
// Keeps the queue from growing without end behind a server that hangs.
constexpr auto longest_wait_in_queue = std::chrono::minutes(2);

constexpr uint16_t plain_port = 25;
constexpr uint16_t tls_port = 465;
constexpr uint16_t submission_port = 587;

Result<SmtpSecurity> security_of(const Url& url) {
    if (url.scheme == "smtps") return SmtpSecurity::Tls;
    if (url.scheme != "smtp") return fail("the scheme is neither smtp nor smtps");

    for (const auto& [name, value] : form_urldecode(url.query)) {
        if (name != "tls") continue;
        if (value == "required") return SmtpSecurity::StartTls;
        if (value == "opportunistic") return SmtpSecurity::StartTlsIfOffered;
        return fail("tls is neither required nor opportunistic");
    }
    return SmtpSecurity::None;
}

uint16_t usual_port(SmtpSecurity security) {
    if (security == SmtpSecurity::None) return plain_port;
    return security == SmtpSecurity::Tls ? tls_port : submission_port;
}

void describe_server(CurlTransfer& transfer, const SmtpServer& server) {
    transfer.set(CURLOPT_URL, fmt::format("{}://{}:{}/{}", server.security == SmtpSecurity::Tls ? "smtps" : "smtp",
                                          server.host, server.port, percent_encode_unreserved(server.greeting_name)));
    if (server.security == SmtpSecurity::StartTls) transfer.set(CURLOPT_USE_SSL, long{CURLUSESSL_ALL});
    if (server.security == SmtpSecurity::StartTlsIfOffered) transfer.set(CURLOPT_USE_SSL, long{CURLUSESSL_TRY});
    if (server.password) {
        transfer.set(CURLOPT_USERNAME, server.user);
        transfer.set(CURLOPT_PASSWORD, *server.password);
    }

    transfer.set(CURLOPT_PROXY, "");
    transfer.set(CURLOPT_FORBID_REUSE, 1L);
    transfer.set(CURLOPT_TIMEOUT, time_limit_seconds);
    // The limit above doesn't cover the answer to QUIT.
    transfer.set(CURLOPT_SERVER_RESPONSE_TIMEOUT, time_limit_seconds);
}

size_t hand_over_text(char* buffer, size_t /*always_one*/, size_t capacity, void* unsent_text) {
    auto& unsent = *static_cast<std::string_view*>(unsent_text);
    const auto count = unsent.copy(buffer, capacity);
    unsent.remove_prefix(count);
    return count;
}

int should_give_up(void* stopped, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(stopped)->load() ? 1 : 0;
}

Result<void> transmit(const SmtpServer& server, const MailMessage& message, const std::atomic<bool>& stopped) {
    survive_broken_pipes();
    const auto text = write_mail(message);
    std::string_view unsent = text;

    CurlTransfer transfer;
    describe_server(transfer, server);
    transfer.set(CURLOPT_MAIL_FROM, fmt::format("<{}>", message.from.address));
    transfer.set_list(CURLOPT_MAIL_RCPT, {fmt::format("<{}>", message.to.address)});

    // curl doubles the dots that begin a line.
    transfer.set(CURLOPT_UPLOAD, 1L);
    transfer.set(CURLOPT_READFUNCTION, &hand_over_text);
    transfer.set(CURLOPT_READDATA, &unsent);

    transfer.set(CURLOPT_NOPROGRESS, 0L);
    transfer.set(CURLOPT_XFERINFOFUNCTION, &should_give_up);
    transfer.set(CURLOPT_XFERINFODATA, &stopped);

    const auto code = curl_easy_perform(transfer.handle());
    if (code != CURLE_OK) return fail(stopped ? "the server is stopping" : transfer.describe(code));
    return {};
}

}  // namespace

Result<SmtpServer> parse_smtp_url(std::string_view text) {
    const auto url = TRY(parse_url(text));
    const auto security = TRY(security_of(url));
    return SmtpServer{
        .host = url.host,
        .port = url.port.value_or(usual_port(security)),
        .security = security,
        .user = url.user,
        .password = url.password,
        .greeting_name = percent_decode(trim(url.path, "/")),
    };
}

SmtpClient::SmtpClient() : threads_("mail", most_connections) {}

Task<Result<void>> SmtpClient::send(SmtpServer server, MailMessage message) {
    const auto latest_start = Clock::now() + longest_wait_in_queue;
    co_return co_await run_on(threads_, [&]() -> Result<void> {
        if (stopped_) return fail("the server is stopping");
        if (Clock::now() > latest_start) return fail("the mails before it took too long");
        return transmit(server, message, stopped_);
    });
}

}  // namespace quenro
