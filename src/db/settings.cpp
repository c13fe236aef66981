#include "db/settings.h"

namespace quenro {

std::optional<std::string> get_setting(Db& db, std::string_view key) {
    return query_text(db, "SELECT value FROM settings WHERE key = ?1", {key});
}

DbResult<std::map<std::string, std::string>> all_settings(Db& db) {
    const auto rows = TRY(db.select("SELECT key, value FROM settings"));
    std::map<std::string, std::string> settings;
    for (const auto& row : rows) settings.emplace(row["key"].string_or(), row["value"].string_or());
    return settings;
}

DbResult<> set_setting(Db& db, std::string_view key, std::string_view value) {
    return db.execute("INSERT OR REPLACE INTO settings(key, value) VALUES (?1, ?2)", {key, value});
}

DbResult<> delete_setting(Db& db, std::string_view key) {
    return db.execute("DELETE FROM settings WHERE key = ?1", {key});
}

}  // namespace quenro
