#pragma once

#include "app/app_state.h"
#include "base/result.h"
#include "db/users.h"

namespace quenro::accounts {

enum class DesignerFolder {
    Keep,  // as "removed-designers/NAME-TIME" in the data folder
    Delete,
};

// Takes the account away, leaving nothing for the next account of its name: its folder, which holds its database,
// its published sites and its chat pictures, moves aside in one step, and then its rows go, its domains with them.
// A mark stored first has the next start finish what a crash cut short, so that after one the account is there with
// all it had, or gone. After a failure the account and its data are still there.
// It takes the owner's lock, so it belongs on the slow pool.
Result<void> remove_designer(AppState& state, const User& user, DesignerFolder folder);

// Finishes the removals that a crash cut short, and empties the bins of those that it ended before their folders
// were deleted. For the start, before anything opens a designer's database.
void finish_removals(AppState& state);

}  // namespace quenro::accounts
