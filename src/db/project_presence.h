#pragma once

// Whether a site's project is still there, for the writes that its visitors make.

#include <string_view>

#include "db/db.h"

namespace quenro {

// Ask it within the write's own transaction. A project that is deleted takes the rows of its site with it, and its id
// may be taken by a new one: a visitor's write that was on its way must then be refused, or the new project would
// find it among its own.
DbResult<bool> project_exists(DesignerDb& db, std::string_view site);

}  // namespace quenro
