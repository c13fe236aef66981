/*
 * Makes the admin in two steps: first an account whose hash is a placeholder, then a real password
 * in its place. Both happen in one call when accounts are on; with accounts off, the second step
 * waits for a later start.
 */
#include "serve/first_account.h"

#include "app/access.h"
#include "app/sites.h"
#include "base/crypto.h"
#include "db/users.h"

namespace quenro {
namespace {

// No password matches it.
constexpr std::string_view no_password = "!none";

bool waits_to_be_connected(const Settings& settings) {
    return !settings.accounts_off && (!settings.cloud_url.empty() || !settings.connect_code.empty());
}

}  // namespace

Result<void> prepare_admin_account(AppState& state) {
    const auto& settings = state.settings;
    if (!TRY(has_users(state.core_db)) && !waits_to_be_connected(settings)) {
        TRY(create_user(state.core_db, admin_name, no_password, Role::Admin));
        TRY(designer_db(state, admin_name)->check_open());
    }

    const auto admin = TRY(user_by_name(state.core_db, admin_name));
    // Only the placeholder is replaced, so a password that was set since then survives every
    // restart.
    if (admin && admin->hash == no_password && !settings.accounts_off) {
        TRY(set_password(state.core_db, admin->user.id, hash_password(settings.admin_password)));
    }
    return {};
}

}  // namespace quenro
