#include "app/access.h"
#include "app/mail.h"
#include "app/server_config.h"
#include "features/cloud/cloud.h"
#include "features/hosting/hosting.h"

namespace quenro::hosting {
namespace {

Reply get_status(AppState& state, const Request& request) {
    const auto user = current_user(state, request.headers);
    return json_reply(json::Object{
        {"signed", user.has_value()},
        {"user", user ? json::Value(user->name) : nullptr},
        {"admin", user && user->admin},
        {"accounts", !state.settings.accounts_off},
        {"signup", signup_settings(state).mode},
        {"mail", mail_enabled(state)},
        {"cloud", cloud::cloud_info(state)},
        {"needs_first_account", cloud::awaits_first_account(state)},
    });
}

}  // namespace

void add_status_routes(Router& routes) {
    routes.get("/api/status", get_status);
}

}  // namespace quenro::hosting
