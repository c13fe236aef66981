/*
 * Stores the forms sent to a designer's sites and tracks what is unseen among them and the orders.
 * New entries go through a grouped commit, while the other functions each run one statement of
 * their own.
 */
#include "db/entries.h"

#include "base/clock.h"
#include "db/projects.h"

namespace quenro {

DbResult<bool> insert_entry(DesignerDb& db, const NewEntry& entry) {
    // The work may run more than once, so it does nothing lasting outside the database. Returning
    // false still counts as success: the group commits, with nothing added for this entry.
    return db.grouped([&]() -> DbResult<bool> {
        if (!TRY(project_exists(db, entry.site))) return false;
        TRY(db.execute("INSERT INTO entries(site, form, time, page, fields) VALUES (?1, ?2, ?3, ?4, ?5)",
                       {entry.site, entry.form, now_secs(), entry.page, entry.fields}));
        return true;
    });
}

DbResult<std::vector<int64_t>> newest_entry_ids(DesignerDb& db, std::string_view site) {
    // Times can tie, so the id decides: entries 7 and 9 of the same second come as 9, 7.
    constexpr std::string_view sql = "SELECT id FROM entries WHERE site = ?1 ORDER BY time DESC, id DESC LIMIT 2000";
    std::vector<int64_t> ids;
    for (const auto& row : TRY(db.select(sql, {site}))) ids.push_back(row["id"].i64_or());
    return ids;
}

DbResult<json::Value> entry_by_id(DesignerDb& db, std::string_view site, int64_t id) {
    return db.select_row("SELECT id, form, time, page, fields, seen FROM entries WHERE site = ?1 AND id = ?2",
                         {site, id});
}

DbResult<> delete_entry(DesignerDb& db, std::string_view site, int64_t id) {
    return db.execute("DELETE FROM entries WHERE site = ?1 AND id = ?2", {site, id});
}

DbResult<json::Array> unseen_counts(DesignerDb& db, int64_t user_id) {
    // Separate subqueries keep the counts apart: joining 3 entries and 2 orders would give 6 rows.
    // A project with neither still appears, with zeros.
    constexpr std::string_view sql = R"(
        SELECT p.id, p.name,
               (SELECT COUNT(*) FROM entries WHERE site = p.id AND seen = 0) AS entries,
               (SELECT COUNT(*) FROM orders WHERE site = p.id AND seen = 0) AS orders
        FROM projects p WHERE p.user_id = ?1)";
    return db.select(sql, {user_id});
}

DbResult<> mark_seen(DesignerDb& db, Inbox inbox, std::string_view site) {
    if (inbox == Inbox::Orders) return db.execute("UPDATE orders SET seen = 1 WHERE site = ?1 AND seen = 0", {site});
    return db.execute("UPDATE entries SET seen = 1 WHERE site = ?1 AND seen = 0", {site});
}

}  // namespace quenro
