/*
 * Reads and changes the core's `domains` rows, with one statement to a function and no transaction
 * around it. Sorting by rowid is what puts the oldest first, and the `site` column becomes
 * `CustomDomain::address`.
 */
#include "db/domains.h"

namespace quenro {

DbResult<std::vector<CustomDomain>> all_domains(CoreDb& db) {
    std::vector<CustomDomain> domains;
    for (const auto& row : TRY(db.select("SELECT domain, site FROM domains ORDER BY rowid"))) {
        domains.push_back({.domain = row["domain"].string_or(), .address = row["site"].string_or()});
    }
    return domains;
}

std::vector<std::string> site_domains(CoreDb& db, std::string_view address) {
    std::vector<std::string> domains;
    // A failed read is logged and gives no rows, so an empty list doesn't prove that the site has
    // no domains.
    for (const auto& row : query_rows(db, "SELECT domain FROM domains WHERE site = ?1 ORDER BY rowid", {address})) {
        domains.push_back(row["domain"].string_or());
    }
    return domains;
}

DbResult<json::Array> user_domains(CoreDb& db, int64_t user_id) {
    return db.select("SELECT domain, site FROM domains WHERE user_id = ?1 ORDER BY rowid", {user_id});
}

DbResult<> insert_domain(CoreDb& db, const CustomDomain& added, int64_t user_id) {
    return db.execute("INSERT INTO domains(domain, site, user_id) VALUES (?1, ?2, ?3)",
                      {added.domain, added.address, user_id});
}

DbResult<bool> delete_user_domain(CoreDb& db, std::string_view domain, int64_t user_id) {
    // The owner is checked by the DELETE itself, so no other write can come between; another
    // account's domain changes 0 rows and gives false.
    return TRY(db.change("DELETE FROM domains WHERE domain = ?1 AND user_id = ?2", {domain, user_id})) > 0;
}

DbResult<> delete_site_domains(CoreDb& db, std::string_view address) {
    return db.execute("DELETE FROM domains WHERE site = ?1", {address});
}

}  // namespace quenro
