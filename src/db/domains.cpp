#include "db/domains.h"

namespace quenro {

std::vector<std::string> site_domains(CoreDb& db, std::string_view address) {
    std::vector<std::string> domains;
    for (const auto& row : query_rows(db, "SELECT domain FROM domains WHERE site = ?1 ORDER BY rowid", {address})) {
        domains.push_back(row["domain"].string_or());
    }
    return domains;
}

DbResult<> delete_site_domains(CoreDb& db, std::string_view address) {
    return db.execute("DELETE FROM domains WHERE site = ?1", {address});
}

}  // namespace quenro
