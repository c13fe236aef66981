/*
 * Looks up the project's id and tells whether a row came back.
 */
#include "db/project_presence.h"

namespace quenro {

DbResult<bool> project_exists(DesignerDb& db, std::string_view site) {
    return TRY(db.select_text("SELECT 1 FROM projects WHERE id = ?1", {site})).has_value();
}

}  // namespace quenro
