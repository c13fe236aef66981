#pragma once

#include <string_view>

#include "app/app_state.h"
#include "db/db.h"

namespace quenro {

// Deletes a token from one database, and tells whether it was there.
using TokenDeleter = DbResult<bool> (*)(DesignerDb& db, std::string_view token);

// Ends a shop or chat sign-in, where it is one of the site's owner. A token of another owner's stays.
DbResult<> revoke_visitor_token(AppState& state, std::string_view site, std::string_view token,
                                TokenDeleter delete_token);

}  // namespace quenro
