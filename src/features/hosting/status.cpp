#include "app/access.h"
#include "app/mail.h"
#include "app/server_config.h"
#include "features/cloud/cloud.h"
#include "features/hosting/hosting.h"

namespace quenro::hosting {
namespace {

Reply get_status(AppState& state, const Request& request) {
    const auto user = TRY(current_user(state, request.headers));
    json::Object status{
        {"signed", user.has_value()},
        {"user", user ? json::Value(user->name) : nullptr},
        {"admin", user && user->admin},
        {"accounts", !state.settings.accounts_off},
        {"signup", TRY(signup_settings(state)).mode},
        {"mail", mail_enabled(state)},
        {"cloud", cloud::cloud_info(state)},
        {"needs_first_account", cloud::awaits_first_account(state)},
    };
    // Without sign-in, one who isn't the owner here learns at once where the editor is, rather than a form for
    // accounts that don't exist.
    if (state.settings.accounts_off && !user) {
        status.set("no_sign_in", no_sign_in_here(state.settings, request.headers));
    }
    return json_reply(status);
}

}  // namespace

void add_status_routes(Router& routes) {
    routes.get("/api/status", get_status);
}

}  // namespace quenro::hosting
