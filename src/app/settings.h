#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "base/result.h"

namespace quenro {

// Where the hosted service lives, unless QUENRO_CLOUD says otherwise.
inline constexpr std::string_view hosted_service_url = "https://quenro.example";

struct SignupSettings {
    std::string mode;  // "off", "code", or anything else for open
    std::string code;

    bool is_off() const { return mode == "off"; }
    // A mode of "code" without one is open.
    bool needs_code() const { return mode == "code" && !code.empty(); }
};

struct TurnServer {
    std::string address;
    std::string secret;
};

// What a server learns from its environment at start; docs/configuration.md describes the variables.
// A text is empty when its variable is unset or blank.
struct Settings {
    Path data_dir;
    Path web_dir;
    std::string listen;  // with the port that was free when port 0 was asked for
    // What to change when the listen address can't be bound, such as "set QUENRO_LISTEN to another address or port".
    std::string listen_advice;
    bool host_mode = false;
    std::vector<std::string> further_proxies;  // in front of ours, whose `x-forwarded-for` entries are no client's

    // Without a password file there are no sign-ins, and every request acts as the account "admin".
    bool accounts_off = true;
    std::string admin_password;
    SignupSettings default_signup;
    int64_t max_projects = 0;
    int64_t user_bytes = 0;

    std::string given_public_url;  // as QUENRO_PUBLIC_URL has it
    std::string public_url;        // without a last "/"; by default the listen address
    std::string public_host;       // the host of `public_url`
    std::string subdomain_base;    // in lower case
    std::string dns_advice;

    std::string smtp_url;  // holds a password
    std::string mail_from;

    std::string stripe_url;
    std::string stripe_platform_key;
    std::optional<TurnServer> turn;

    std::string anthropic_url;
    std::optional<std::string> anthropic_key;
    double daily_dollars = 0;  // the assistant's cap for the whole server
    double user_dollars = 0;   // and for each account that isn't an admin

    std::string cloud_url;  // without a last "/"
    std::string connect_code;
};

// `port` counts unless QUENRO_LISTEN is set. Fails, with a sentence that names the variable and what it may be, when a
// setting isn't what docs/configuration.md allows, or a file that one names can't be read or is empty. Port 0 stands
// for one that is free now, which another program may take before the server binds it.
Result<Settings> read_settings(uint16_t port, Path web_dir);

// A variable's text, or nothing when it is unset or blank: `environment_text`, or a test's own table.
using SettingLookup = std::function<std::optional<std::string>(const char* variable)>;
// The first setting whose text the server couldn't follow, said as `read_settings` says it. Reads the file of a key
// that the assistant would need.
Result<void> check_settings(const SettingLookup& lookup);
// The same for one of them, as a command that reads only that one needs.
Result<void> check_setting(const char* variable, const SettingLookup& lookup);

// The trimmed text of `file`, which `variable` names. Fails, saying so, when it can't be read or holds nothing.
Result<std::string> read_secret_file(const char* variable, const std::string& file);

}  // namespace quenro
