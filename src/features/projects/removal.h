#pragma once

#include <string_view>

#include "app/app_state.h"
#include "app/reply.h"
#include "base/result.h"
#include "db/users.h"

namespace quenro::projects {

// 409 for the server's front page, which a designer can't take off line.
Checked<> refuse_front_page(AppState& state, std::string_view site_id);

// The caller holds the owner's lock for these.

// Takes away the folder at the address and its custom domains.
Result<void> clear_address(AppState& state, std::string_view address);

// Takes the site off line at each address marked as the project's and at `named`, the one its document names: the
// folders go, and the custom domains of each address. The folder at `kept` stays, without its domains.
Result<void> clear_addresses(AppState& state, std::string_view owner_name, std::string_view site_id,
                             std::string_view named, std::string_view kept = {});

// All that is left of a project whose row a delete took: its site on line, what its visitors left, its chat pictures
// and, last, the row that says whose it was, and so holds one of the account's projects.
Result<void> finish_removal(AppState& state, std::string_view owner_name, std::string_view site_id,
                            std::string_view named = {});
// Does that for a project of the owner's that a crash or a failure left so, and tells whether there was one. Before
// the id is used again, so that nothing of the old project passes to the new one.
Result<bool> finish_cut_delete(AppState& state, const User& owner, std::string_view site_id);

}  // namespace quenro::projects
