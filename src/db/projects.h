#pragma once

// A designer's `projects` and `versions`, and the core's `sites`, which says whose database holds a project.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/db.h"

namespace quenro {

// Does nothing when the site has an owner already.
DbResult<> insert_site_owner(CoreDb& db, std::string_view site, int64_t user_id);
DbResult<> delete_site_owner(CoreDb& db, std::string_view site);

bool owns_project(DesignerDb& db, std::string_view site, int64_t user_id);
std::optional<std::string> project_body(DesignerDb& db, std::string_view site);

struct ProjectSave {
    std::string_view site;
    int64_t owner_id = 0;
    int64_t saver_id = 0;
    std::string_view name;
    std::string_view body;
};

// Stores the project and, unless the newest version has this body, adds a version; tells whether it did.
// The newest 60 versions are kept, and the last one of each of the past 90 days.
DbResult<bool> save_project(DesignerDb& db, const ProjectSave& save);

}  // namespace quenro
