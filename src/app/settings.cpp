#include "app/settings.h"

#include <cmath>

#include <fmt/format.h>

#include "ai/api_access.h"
#include "base/environment.h"
#include "base/number.h"
#include "base/text.h"
#include "net/address.h"
#include "net/mail_message.h"
#include "net/server/listening_socket.h"
#include "net/smtp_client.h"
#include "net/url.h"

namespace quenro {
namespace {

constexpr int64_t mebibyte = 1 << 20;
constexpr uint32_t default_max_projects = 5;
constexpr uint32_t default_user_mebibytes = 200;
constexpr double default_daily_dollars = 5;
constexpr double default_user_dollars = 1;

std::string text_of(const char* variable, std::string_view fallback = {}) {
    return environment_text(variable).value_or(std::string(fallback));
}

std::string trimmed_text_of(const char* variable, std::string_view fallback = {}) {
    return std::string(trim(text_of(variable, fallback)));
}

std::string base_url_of(const char* variable, std::string_view fallback = {}) {
    return std::string(trim_end(trimmed_text_of(variable, fallback), "/"));
}

int64_t count_of(const char* variable, uint32_t fallback) {
    return parse_integer<uint32_t>(trimmed_text_of(variable)).value_or(fallback);
}

// No total is ever at or above NaN, so that would be no cap at all.
double dollars_of(const char* variable, double fallback) {
    const auto dollars = parse_double(trimmed_text_of(variable));
    return dollars && !std::isnan(*dollars) ? *dollars : fallback;
}

// The trimmed text of the file that the variable names; empty when it names none. A file that can't be read, or holds
// nothing, is no setting that the server can follow.
Result<std::string> read_secret(const char* variable) {
    const auto file = environment_text(variable);
    return file ? read_secret_file(variable, *file) : "";
}

// A TURN server is of use only with the secret that it shares with us.
Result<std::optional<TurnServer>> read_turn_server() {
    TurnServer turn{.address = trimmed_text_of("QUENRO_TURN"), .secret = TRY(read_secret("QUENRO_TURN_SECRET_FILE"))};
    if (turn.address.empty() && turn.secret.empty()) return std::nullopt;
    if (turn.secret.empty()) return fail("QUENRO_TURN is set, but not QUENRO_TURN_SECRET_FILE, which its calls need");
    if (turn.address.empty()) return fail("QUENRO_TURN_SECRET_FILE is set, but not QUENRO_TURN, the server it is for");
    return turn;
}

// Entries separated by commas, without brackets around IPv6 addresses.
std::vector<std::string> list_of(const char* variable) {
    const auto text = text_of(variable);
    std::vector<std::string> entries;
    for (const auto entry : split(text, ",")) {
        if (!is_blank(entry)) entries.emplace_back(without_brackets(trim(entry)));
    }
    return entries;
}

// The host and port to listen on; port 0 becomes one that is free, so that the log and the pages can name it.
Result<HostAndPort> listen_address(uint16_t port) {
    const auto given = trimmed_text_of("QUENRO_LISTEN", fmt::format("127.0.0.1:{}", port));
    // The settings' check took it.
    auto address = split_host_and_port(given).value_or(HostAndPort{});
    if (address.port == 0) {
        const auto free = TRY(open_listening_socket(given));
        address.port = local_port(free.number());
    }
    return address;
}

// Pages call the server at this address. On every address, 127.0.0.1 would send the orders of a phone to the phone.
Result<std::string> default_public_url(const HostAndPort& listen) {
    if (!is_every_address(without_brackets(listen.host))) return fmt::format("http://{}:{}", listen.host, *listen.port);
    const auto network_address = lan_address();
    const auto example = network_address ? fmt::format("http://{}:{}", *network_address, *listen.port)
                                         : std::string("https://sites.example.com");
    return fail(
        fmt::format("QUENRO_LISTEN is \"{}:{}\", every address, but QUENRO_PUBLIC_URL isn't set, so the "
                    "published pages would call each device itself; set it to the address at which others "
                    "reach this server, such as {}",
                    listen.host, *listen.port, example));
}

// What to change when the port is taken: the variable that chose it, or the command's argument.
std::string listen_advice(uint16_t port) {
    if (environment_text("QUENRO_LISTEN")) return "set QUENRO_LISTEN to another address or port";
    if (port == 0) return "give quenro serve another port, or set QUENRO_LISTEN";
    return fmt::format("give quenro serve another port, such as quenro serve {}, or set QUENRO_LISTEN",
                       port == UINT16_MAX ? port - 1 : port + 1);
}

}  // namespace

Result<Settings> read_settings(uint16_t port, Path web_dir) {
    TRY(check_settings(environment_text));
    const bool accounts_off = !environment_text("QUENRO_PASSWORD_FILE");
    const auto admin_password = TRY(read_secret("QUENRO_PASSWORD_FILE"));

    const auto listen = TRY(listen_address(port));
    const auto public_url =
        environment_text("QUENRO_PUBLIC_URL") ? base_url_of("QUENRO_PUBLIC_URL") : TRY(default_public_url(listen));
    return Settings{
        .data_dir = std::filesystem::absolute(text_of("QUENRO_DATA", "data")),
        .web_dir = std::move(web_dir),
        .listen = fmt::format("{}:{}", listen.host, *listen.port),
        .listen_advice = listen_advice(port),
        .host_mode = environment_text("QUENRO_HOST_MODE").has_value(),
        .further_proxies = list_of("QUENRO_PROXIES"),
        .accounts_off = accounts_off,
        .admin_password = admin_password,
        .default_signup = {.mode = trimmed_text_of("QUENRO_SIGNUP", "open"),
                           .code = trimmed_text_of("QUENRO_SIGNUP_CODE")},
        .max_projects = count_of("QUENRO_MAX_PROJECTS", default_max_projects),
        .user_bytes = count_of("QUENRO_USER_MB", default_user_mebibytes) * mebibyte,
        .given_public_url = text_of("QUENRO_PUBLIC_URL"),
        .public_url = public_url,
        .public_host = parse_url(public_url).value_or(Url{}).host,
        .subdomain_base = ascii_lower(trim_end(trimmed_text_of("QUENRO_SUBDOMAINS"), ".")),
        .dns_advice = text_of("QUENRO_DNS"),
        .smtp_url = trimmed_text_of("QUENRO_SMTP"),
        .mail_from = trimmed_text_of("QUENRO_MAIL_FROM"),
        .stripe_url = base_url_of("QUENRO_STRIPE_URL", "https://api.stripe.com"),
        .stripe_platform_key = TRY(read_secret("QUENRO_STRIPE_PLATFORM_FILE")),
        .turn = TRY(read_turn_server()),
        .anthropic_url = ai::claude_url(),
        .anthropic_key = ai::claude_key(),
        .daily_dollars = dollars_of("QUENRO_DAILY_DOLLARS", default_daily_dollars),
        .user_dollars = dollars_of("QUENRO_USER_DOLLARS", default_user_dollars),
        .cloud_url = base_url_of("QUENRO_CLOUD"),
        .connect_code = TRY(read_secret("QUENRO_CONNECT_CODE_FILE")),
    };
}

}  // namespace quenro
