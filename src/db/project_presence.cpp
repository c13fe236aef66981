#include "db/project_presence.h"

namespace quenro {

DbResult<bool> project_exists(DesignerDb& db, std::string_view site) {
    return !TRY(db.select_row("SELECT 1 AS found FROM projects WHERE id = ?1", {site})).is_null();
}

}  // namespace quenro
