#pragma once

#include "app/app_state.h"
#include "base/result.h"
#include "db/users.h"

namespace quenro::accounts {

enum class DesignerFolder {
    Keep,  // as "removed-designers/NAME-TIME" in the data folder
    Delete,
};

// Takes the account's sites off line and removes it, leaving nothing for the next account of its name.
// After a failure the account and its data are still there, though its sites may be off line.
// It takes the owner's lock, so it belongs on the slow pool.
Result<void> remove_designer(AppState& state, const User& user, DesignerFolder folder);

}  // namespace quenro::accounts
