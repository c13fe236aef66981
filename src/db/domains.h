#pragma once

// The core's `domains`: each custom domain, and the address of the published site that it shows.
// Lists come oldest first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/db.h"

namespace quenro {

struct CustomDomain {
    std::string domain;
    std::string address;
};

DbResult<std::vector<CustomDomain>> all_domains(CoreDb& db);
// For the answer that shows them: a failure counts as none.
std::vector<std::string> site_domains(CoreDb& db, std::string_view address);
// Each with `domain` and `site`.
DbResult<json::Array> user_domains(CoreDb& db, int64_t user_id);

// A taken domain is a unique violation.
DbResult<> insert_domain(CoreDb& db, const CustomDomain& added, int64_t user_id);
// Tells whether the account had such a domain.
DbResult<bool> delete_user_domain(CoreDb& db, std::string_view domain, int64_t user_id);
DbResult<> delete_site_domains(CoreDb& db, std::string_view address);

}  // namespace quenro
