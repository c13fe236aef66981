#pragma once

#include <string_view>

#include "app/app_state.h"
#include "db/db.h"

namespace quenro {

// Deletes a token from one database, and tells whether it was there.
using TokenDeleter = DbResult<bool> (*)(DesignerDb& db, std::string_view token);

// Ends a shop or chat sign-in, in whichever designer's database it is. `likely_site` only says where to look first.
DbResult<> revoke_visitor_token(AppState& state, std::string_view likely_site, std::string_view token,
                                TokenDeleter delete_token);

}  // namespace quenro
