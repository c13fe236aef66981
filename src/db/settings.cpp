#include "db/settings.h"

namespace quenro {

DbResult<std::optional<std::string>> get_setting(Db& db, std::string_view key) {
    return db.select_text("SELECT value FROM settings WHERE key = ?1", {key});
}

std::optional<std::string> shown_setting(Db& db, std::string_view key) {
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

std::vector<std::pair<int64_t, std::string>> settings_of_accounts(CoreDb& db, std::string_view prefix) {
    // The keys of the prefix lie together, so this reads those and no account without one. A key whose number is not
    // written as an id is, as `key = ?1 || u.id` finds, nobody's.
    constexpr std::string_view sql = R"(
        SELECT u.id, s.value FROM settings s CROSS JOIN users u
            ON u.id = CAST(substr(s.key, length(?1) + 1) AS INTEGER) AND s.key = ?1 || u.id
        WHERE s.key >= ?1 AND s.key < ?2 ORDER BY u.id)";
    // The first key past those of the prefix: the prefix with its last character the next one.
    std::string after_prefix(prefix);
    if (!after_prefix.empty()) ++after_prefix.back();
    std::vector<std::pair<int64_t, std::string>> settings;
    for (const auto& row : query_rows(db, sql, {prefix, after_prefix})) {
        settings.emplace_back(row["id"].i64_or(), row["value"].string_or());
    }
    return settings;
}

}  // namespace quenro
