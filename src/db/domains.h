#pragma once

// The core's `domains`: each custom domain, and the address of the published site that it shows.

#include <string>
#include <string_view>
#include <vector>

#include "db/db.h"

namespace quenro {

// Oldest first.
std::vector<std::string> site_domains(CoreDb& db, std::string_view address);
DbResult<> delete_site_domains(CoreDb& db, std::string_view address);

}  // namespace quenro
