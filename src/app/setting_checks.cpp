#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/settings.h"
#include "base/number.h"
#include "base/text.h"
#include "net/address.h"
#include "net/mail_message.h"
#include "net/smtp_client.h"
#include "net/url.h"

namespace quenro {
namespace {

// What a setting's text may be, in the words of docs/configuration.md. Each test sees the text trimmed.
struct SettingForm {
    const char* variable;
    std::string_view may_be;
    bool (*fits)(std::string_view text);
    // A text that may hold a password is never repeated.
    bool is_shown = true;
    // A name of a file or folder is taken as it stands, so it is checked untrimmed.
    bool is_trimmed = true;
};

bool is_host_name(std::string_view host) {
    return is_ip_address(without_brackets(host)) || domain_to_ascii(host).has_value();
}

bool is_host_and_port(std::string_view text) {
    const auto parts = split_host_and_port(text);
    return parts && parts->port && is_host_name(parts->host);
}

bool is_address_list(std::string_view text) {
    return std::ranges::all_of(split(text, ","), [](std::string_view entry) {
        return is_blank(entry) || is_ip_address(without_brackets(trim(entry)));
    });
}

// Paths are put after it, so it may not hold a query or a fragment.
bool is_web_address(std::string_view text) {
    if (text.find_first_of("?#") != std::string_view::npos) return false;
    const auto url = parse_url(text);
    return url && (url->scheme == "http" || url->scheme == "https") && !url->host.empty();
}

// Published pages call the server's routes at its root, which no proxy moves.
bool is_server_address(std::string_view text) {
    return is_web_address(text) && trim_end(parse_url(text)->path, "/").empty();
}

// The calls add the API's own "/v1/…", which a proxy's path may stand before.
bool is_api_address(std::string_view text) {
    if (!is_web_address(text)) return false;
    const auto path = parse_url(text)->path;
    return !path.starts_with("/v1/") && path != "/v1";
}

// A zone file's final dot is taken.
bool is_domain_name(std::string_view text) {
    return text.find_first_of(":/") == std::string_view::npos &&
           domain_to_ascii(strip_suffix(text, ".").value_or(text)).has_value();
}

bool is_signup_mode(std::string_view text) {
    return text == "open" || text == "code" || text == "off";
}

bool is_count(std::string_view text) {
    return parse_integer<uint32_t>(text).has_value();
}

bool is_dollars(std::string_view text) {
    const auto dollars = parse_double(text);
    return dollars && std::isfinite(*dollars) && *dollars >= 0;
}

bool is_mail_server(std::string_view text) {
    const auto server = parse_smtp_url(text);
    return server && !server->host.empty();
}

// A URL's user and password end at the first "@", so a second one before the host was meant as part of them.
bool has_bare_at_in_credentials(std::string_view url) {
    const auto start = url.find("//");
    if (start == std::string_view::npos) return false;
    const auto authority = url.substr(start + 2, url.find_first_of("/?#", start + 2) - (start + 2));
    return std::ranges::count(authority, '@') > 1;
}

bool is_mailbox(std::string_view text) {
    return parse_mailbox(text).has_value();
}

bool is_turn_server(std::string_view text) {
    const auto host = strip_prefix(text, "turn:").value_or(text);
    return host.find_first_of("/?") == std::string_view::npos && split_host_and_port(host).has_value();
}

bool is_port(std::string_view text) {
    const auto port = parse_integer<uint16_t>(text);
    return port && *port != 0;
}

bool is_file_name(std::string_view text) {
    return is_file(Path(text));
}

bool is_folder_name(std::string_view text) {
    return !text.empty() && trim(text).size() == text.size();
}

constexpr std::string_view web_address = "a web address that begins with http:// or https://, without ? or #";
constexpr std::string_view stripe_address =
    "a web address that begins with http:// or https://, without ? or # and without the API's own /v1, such as "
    "https://api.stripe.com";
constexpr std::string_view anthropic_address =
    "a web address that begins with http:// or https://, without ? or # and without the API's own /v1, such as "
    "https://api.anthropic.com";

const SettingForm setting_forms[] = {
    {"QUENRO_LISTEN",
     "a host and a port, such as 127.0.0.1:8793 or [::1]:8793, or 0.0.0.0:8793 or [::]:8793 for every address",
     is_host_and_port},
    {"QUENRO_PROXIES", "IP addresses separated by commas, such as 10.0.0.2,fd00::2", is_address_list},
    {.variable = "QUENRO_DATA",
     .may_be = "the name of a folder, without spaces at its ends, such as /var/lib/quenro/data",
     .fits = is_folder_name,
     .is_trimmed = false},
    {"QUENRO_PUBLIC_URL",
     "a web address that begins with http:// or https://, without a path, ? or #, such as https://sites.example.com",
     is_server_address},
    {"QUENRO_SUBDOMAINS", "a domain name without a scheme or a port, such as sites.example.com", is_domain_name},
    {"QUENRO_SIGNUP", "open, code or off", is_signup_mode},
    {"QUENRO_MAX_PROJECTS", "a whole number from 0 to 4294967295", is_count},
    {"QUENRO_USER_MB", "a whole number of mebibytes from 0 to 4294967295", is_count},
    {"QUENRO_SMTP",
     "smtps://user:password@host, or smtp://user:password@host with ?tls=required or ?tls=opportunistic, or "
     "smtp://host",
     is_mail_server, false},
    {"QUENRO_MAIL_FROM", "an email address, such as sites@example.com or Sites <sites@example.com>", is_mailbox},
    {"SSL_CERT_FILE", "a file of certificates", is_file_name},
    {"QUENRO_STRIPE_URL", stripe_address, is_api_address},
    {"QUENRO_TURN", "a TURN server's host, with its port if it isn't 3478, such as turn.example.com:3478",
     is_turn_server},
    {"QUENRO_ANTHROPIC_URL", anthropic_address, is_api_address},
    {"QUENRO_DAILY_DOLLARS", "a number of US dollars, 0 or more, such as 5 or 0.5", is_dollars},
    {"QUENRO_USER_DOLLARS", "a number of US dollars, 0 or more, such as 1 or 0.25", is_dollars},
    {"QUENRO_CLOUD", web_address, is_web_address},
    {"QUENRO_HOST_PORT", "a whole number from 1 to 65535", is_port},
};

std::string refusal(const SettingForm& form, std::string_view text) {
    if (!form.is_shown) {
        return fmt::format("{} isn't what it may be (its text isn't shown, as it may hold a password): {}",
                           form.variable, form.may_be);
    }
    return fmt::format("{} is \"{}\"; it may be {}", form.variable, text, form.may_be);
}

Result<void> check_form(const SettingForm& form, const SettingLookup& lookup) {
    const auto given = lookup(form.variable);
    if (!given) return {};
    const auto text = form.is_trimmed ? trim(*given) : std::string_view(*given);
    if (form.fits(text)) return {};
    if (!form.is_shown && has_bare_at_in_credentials(text)) {
        return fail(
            fmt::format("{} has an @ in its user or password, which is written there as %40 (its text isn't "
                        "shown, as it may hold a password)",
                        form.variable));
    }
    return fail(refusal(form, text));
}

// Where one setting is of use only with another.
struct SettingPair {
    const char* variable;
    const char* needs;
    std::string_view what_it_is;
};

const SettingPair setting_pairs[] = {
    {"QUENRO_SMTP", "QUENRO_MAIL_FROM", "the sender of the mails"},
    {"QUENRO_MAIL_FROM", "QUENRO_SMTP", "the mail server that sends them"},
};

}  // namespace

Result<std::string> read_secret_file(const char* variable, const std::string& file) {
    const auto text = read_file(file);
    if (!text) return fail(fmt::format("couldn't read {} ({}): {}", variable, file, text.error().message));
    if (is_blank(*text)) return fail(fmt::format("the file that {} names is empty", variable));
    return std::string(trim(*text));
}

Result<void> check_setting(const char* variable, const SettingLookup& lookup) {
    const auto form = std::ranges::find_if(
        setting_forms, [&](const auto& form) { return std::string_view(form.variable) == variable; });
    return form == std::end(setting_forms) ? Result<void>{} : check_form(*form, lookup);
}

Result<void> check_settings(const SettingLookup& lookup) {
    for (const auto& form : setting_forms) TRY(check_form(form, lookup));
    for (const auto& pair : setting_pairs) {
        if (lookup(pair.variable) && !lookup(pair.needs)) {
            return fail(fmt::format("{} is set, but not {}, {}", pair.variable, pair.needs, pair.what_it_is));
        }
    }
    // The assistant reads the file only when the key isn't given itself.
    const auto key_file = lookup("QUENRO_KEY_FILE");
    if (key_file && !lookup("ANTHROPIC_API_KEY")) TRY(read_secret_file("QUENRO_KEY_FILE", *key_file));
    // Without a code, that mode would let anyone in while the server says that a code is needed.
    const auto signup = lookup("QUENRO_SIGNUP");
    if (signup && trim(*signup) == "code" && !lookup("QUENRO_SIGNUP_CODE")) {
        return fail("QUENRO_SIGNUP is \"code\", but QUENRO_SIGNUP_CODE gives no invitation code");
    }
    return {};
}

}  // namespace quenro
