/*
 * Runs the server for a personal computer by preparing environment variables and then reading the
 * settings as usual. It makes the data folder, keeps a password and a setup code in files there,
 * and passes on the paths of those files rather than their contents. Once `run_server` calls back
 * with the application's state, the addresses are logged and a browser is opened.
 */
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "app/settings.h"
#include "base/crypto.h"
#include "base/environment.h"
#include "base/log.h"
#include "base/number.h"
#include "base/text.h"
#include "cli/commands.h"
#include "cli/personal_computer.h"
#include "cli/web_folder.h"
#include "db/users.h"
#include "features/cloud/cloud.h"
#include "net/address.h"
#include "net/url.h"
#include "serve/server.h"

namespace quenro {
namespace {

constexpr uint16_t default_port = 8930;

std::string random_setup_code() {
    uint64_t number = 0;
    std::memcpy(&number, random_bytes(sizeof number).data(), sizeof number);
    // Padded with zeros to six digits, so 42 becomes "000042".
    return fmt::format("{:06}", number % 1'000'000);
}

// Gives the file's path, after writing a new secret to it unless it holds one.
Result<Path> keep_secret(Path file, std::string (*make_secret)()) {
    const auto kept = is_file(file) ? TRY(in_context("couldn't read " + file.string(), read_file(file))) : "";
    if (is_blank(kept)) {
        TRY(in_context("couldn't write " + file.string(),
                       replace_file(file, make_secret() + "\n", Readers::OwnerOnly)));
    }
    return file;
}

void set_variable(const char* name, const std::string& value) {
    // The 1 overwrites a value that is already there; `set_unless_given` is for those that the
    // user may choose.
    setenv(name, value.c_str(), 1);  // NOLINT(concurrency-mt-unsafe): no other thread exists yet
}

void set_unless_given(const char* name, const std::string& value) {
    if (!environment_text(name)) set_variable(name, value);
}

void open_browser(AppState& state, std::string_view local_url) {
    // If the database can't tell, it counts as set up, and the page opened is "app", without the
    // setup code in its address.
    const bool is_set_up = has_users(state.core_db).value_or(true);
    const auto page = is_set_up ? "app" : "connect?code=" + percent_encode_unreserved(state.settings.connect_code);
    if (const auto opener = start_opener(fmt::format("{}/{}", local_url, page)); !opener) {
        log_failure("couldn't open a browser: {}", opener.error().message);
    }
}

}  // namespace

Result<void> run_host(Arguments /*arguments*/) {
    TRY(check_setting("QUENRO_HOST_PORT", environment_text));
    const auto folder = TRY(personal_data_folder());
    const auto port_text = environment_text("QUENRO_HOST_PORT").value_or("");
    // An unset port gives an empty text, which doesn't parse and so falls back to 8930.
    const auto port = parse_integer<uint16_t>(trim(port_text)).value_or(default_port);
    const auto local_url = fmt::format("http://127.0.0.1:{}", port);
    const auto lan_url = fmt::format("http://{}:{}", lan_address().value_or("127.0.0.1"), port);

    // All variables are set before the settings are read and the server starts, as `setenv` must
    // not run beside other threads.
    set_variable("QUENRO_HOST_MODE", "1");
    set_variable("QUENRO_DATA", folder);
    set_variable("QUENRO_PASSWORD_FILE", TRY(keep_secret(folder / "password", random_token)));
    set_variable("QUENRO_CONNECT_CODE_FILE", TRY(keep_secret(folder / "connect-code", random_setup_code)));
    // Listens on every IPv4 interface, so that both `local_url` and `lan_url` reach the server.
    set_variable("QUENRO_LISTEN", fmt::format("0.0.0.0:{}", port));
    set_unless_given("QUENRO_PUBLIC_URL", lan_url);
    set_unless_given("QUENRO_CLOUD", std::string(hosted_service_url));

    auto settings = TRY(read_settings(port, default_web_folder()));
    settings.listen_advice = "set QUENRO_HOST_PORT to another port";
    return run_server(std::move(settings), [&](AppState& state) {
        log_info("on the local network at {}/", lan_url);
        if (cloud::awaits_first_account(state)) {
            log_info("make the first account at {}/connect, or from another device at {}/connect", local_url, lan_url);
        }
        if (!environment_text("QUENRO_NO_BROWSER")) open_browser(state, local_url);
    });
}

}  // namespace quenro
