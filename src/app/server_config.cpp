#include "app/server_config.h"

#include <fmt/format.h>

#include "base/number.h"
#include "db/settings.h"
#include "db/users.h"

namespace quenro {

DbResult<SignupSettings> signup_settings(AppState& state) {
    if (state.settings.accounts_off || !TRY(has_users(state.core_db))) return SignupSettings{.mode = "off"};
    return chosen_signup(state);
}

DbResult<SignupSettings> chosen_signup(AppState& state) {
    const auto& defaults = state.settings.default_signup;
    return SignupSettings{.mode = TRY(get_setting(state.core_db, "signup")).value_or(defaults.mode),
                          .code = TRY(get_setting(state.core_db, "signup_code")).value_or(defaults.code)};
}

DbResult<std::string> front_page_address(AppState& state) {
    return TRY(get_setting(state.core_db, "home")).value_or("");
}

std::string max_projects_key(int64_t user_id) {
    return fmt::format("{}{}", max_projects_prefix, user_id);
}

DbResult<int64_t> max_projects_for(AppState& state, int64_t user_id) {
    const auto own_limit = TRY(get_setting(state.core_db, max_projects_key(user_id))).value_or("");
    return parse_integer(own_limit).value_or(state.settings.max_projects);
}

}  // namespace quenro
