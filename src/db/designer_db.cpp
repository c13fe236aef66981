// Opening a designer's database. It stands apart from the connections, since bringing the projects up to date
// builds on them.

#include <fmt/format.h>

#include "base/crypto.h"
#include "base/log.h"
#include "db/db.h"
#include "db/projects.h"
#include "embedded/designer_schema.h"

namespace quenro {

// Opens a designer's database and keeps, in the core, the digests of what such databases were
// brought up to. `open` gets the schema and a callback that works on this same database, whose
// false tells it that the projects' upgrade failed.
DesignerDb::DesignerDb(const Path& file, CoreDb& core, ConnectionBudget* budget, std::stop_token stop) : core_(core) {
    const auto upgrade = [&] {
        const auto brought = bring_projects_up_to_date(*this);
        if (!brought) {
            log_failure("couldn't bring the projects of {} up to date: {}", file.native(), brought.error().message);
        }
        return brought.has_value();
    };
    open(file, embedded::designer_schema, budget, upgrade, std::move(stop));
}

std::string DesignerDb::schema_digest() {
    // A change to the schema or to the steps gives another digest, which the ones noted before
    // don't match.
    return sha256_hex(fmt::format("{}\n{}", embedded::designer_schema, projects_upgrade_steps()));
}

bool were_brought_up_to(CoreDb& core, std::string_view digest) {
    return !query_rows(core, "SELECT 1 FROM designer_schemas WHERE digest = ?1", {digest}).empty();
}

DbResult<> note_brought_up_to(CoreDb& core, std::string_view digest) {
    // OR IGNORE turns a uniqueness conflict into a success that adds no row.
    return core.execute("INSERT OR IGNORE INTO designer_schemas(digest) VALUES (?1)", {digest});
}

}  // namespace quenro
