#pragma once

// The settings that the admin can change while the server runs. A stored one wins over the environment's.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_state.h"

namespace quenro {

// Sign-up is "off" while accounts are off, and on a copy that has none yet: a stranger who made the first would keep
// it from ever getting its admin.
DbResult<SignupSettings> signup_settings(AppState& state);
// What holds once there are accounts: the stored setting, else the environment's.
DbResult<SignupSettings> chosen_signup(AppState& state);

// The address of the site that the server shows at its root; empty when there is none.
DbResult<std::string> front_page_address(AppState& state);

// The core setting that holds one account's own project limit: the prefix and the account's id.
inline constexpr std::string_view max_projects_prefix = "max_projects:";
std::string max_projects_key(int64_t user_id);
DbResult<int64_t> max_projects_for(AppState& state, int64_t user_id);

}  // namespace quenro
