#include "app/settings.h"

#include <cmath>

#include <fmt/format.h>

#include "ai/api_access.h"
#include "base/environment.h"
#include "base/number.h"
#include "base/text.h"
#include "net/address.h"
#include "net/mail_message.h"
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
    if (!file) return "";
    const auto text = read_file(*file);
    if (!text) return fail(fmt::format("couldn't read {} ({}): {}", variable, *file, text.error().message));
    if (is_blank(*text)) return fail(fmt::format("the file that {} names is empty", variable));
    return std::string(trim(*text));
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

}  // namespace

Result<Settings> read_settings(uint16_t port, Path web_dir) {
    TRY(check_settings(environment_text));
    const bool accounts_off = !environment_text("QUENRO_PASSWORD_FILE");
    const auto admin_password = TRY(read_secret("QUENRO_PASSWORD_FILE"));

    const auto listen = trimmed_text_of("QUENRO_LISTEN", fmt::format("127.0.0.1:{}", port));
    const auto public_url = base_url_of("QUENRO_PUBLIC_URL", "http://" + listen);
    return Settings{
        .data_dir = std::filesystem::absolute(text_of("QUENRO_DATA", "data")),
        .web_dir = std::move(web_dir),
        .listen = listen,
        .host_mode = environment_text("QUENRO_HOST_MODE").has_value(),
        .further_proxies = list_of("QUENRO_PROXIES"),
        .accounts_off = accounts_off,
        .admin_password = admin_password,
        .default_signup = {.mode = trimmed_text_of("QUENRO_SIGNUP", "open"), .code = text_of("QUENRO_SIGNUP_CODE")},
        .max_projects = count_of("QUENRO_MAX_PROJECTS", default_max_projects),
        .user_bytes = count_of("QUENRO_USER_MB", default_user_mebibytes) * mebibyte,
        .given_public_url = text_of("QUENRO_PUBLIC_URL"),
        .public_url = public_url,
        .public_host = parse_url(public_url).value_or(Url{}).host,
        .subdomain_base = ascii_lower(trimmed_text_of("QUENRO_SUBDOMAINS")),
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
