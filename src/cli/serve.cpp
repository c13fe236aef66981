#include "app/settings.h"
#include "base/number.h"
#include "cli/commands.h"
#include "cli/web_folder.h"
#include "serve/server.h"

namespace quenro {
namespace {

constexpr uint16_t default_port = 8793;

}  // namespace

Result<void> run_serve(Arguments arguments) {
    // The command line has checked the port.
    const auto port = arguments.empty() ? default_port : parse_integer<uint16_t>(arguments[0]).value_or(default_port);
    return run_server(TRY(read_settings(port, web_folder(arguments, 1))));
}

}  // namespace quenro
