#include "db/projects.h"

#include <fmt/format.h>

#include "base/clock.h"

namespace quenro {
namespace {

constexpr int newest_versions_kept = 60;
constexpr int64_t days_with_a_version_kept = 90;

constexpr std::string_view tables_by_site[] = {"entries",        "likes",     "notes",       "hits",
                                               "items",          "items_fts", "orders",      "stock",
                                               "shop_customers", "staff",     "chat_people", "chat_msgs"};

DbResult<bool> is_newest_version(DesignerDb& db, const ProjectSave& save) {
    const auto same = TRY(db.select(
        "SELECT 1 FROM versions WHERE id = (SELECT MAX(id) FROM versions WHERE project_id = ?1) AND body = ?2",
        {save.site, save.body}));
    return !same.empty();
}

DbResult<> thin_versions(DesignerDb& db, std::string_view site, int64_t now) {
    return db.execute(R"(
        DELETE FROM versions WHERE project_id = ?1
            AND id NOT IN (SELECT id FROM versions WHERE project_id = ?1 ORDER BY id DESC LIMIT ?2)
            AND id NOT IN (SELECT MAX(id) FROM versions WHERE project_id = ?1 AND saved >= ?3 GROUP BY saved / ?4))",
                      {site, newest_versions_kept, now - days_with_a_version_kept * seconds_per_day, seconds_per_day});
}

}  // namespace

DbResult<> insert_site_owner(CoreDb& db, std::string_view site, int64_t user_id) {
    return db.execute("INSERT OR IGNORE INTO sites(id, user_id) VALUES (?1, ?2)", {site, user_id});
}

DbResult<> delete_site_owner(CoreDb& db, std::string_view site) {
    return db.execute("DELETE FROM sites WHERE id = ?1", {site});
}

int64_t count_owned_sites(CoreDb& db, int64_t user_id) {
    return query_row(db, "SELECT COUNT(*) AS n FROM sites WHERE user_id = ?1", {user_id})["n"].i64_or();
}

bool owns_project(DesignerDb& db, std::string_view site, int64_t user_id) {
    return !query_rows(db, "SELECT 1 FROM projects WHERE id = ?1 AND user_id = ?2", {site, user_id}).empty();
}

std::optional<std::string> project_name(DesignerDb& db, std::string_view site) {
    return query_text(db, "SELECT name FROM projects WHERE id = ?1", {site});
}

std::optional<std::string> project_body(DesignerDb& db, std::string_view site) {
    return query_text(db, "SELECT body FROM projects WHERE id = ?1", {site});
}

DbResult<std::vector<std::string>> project_ids(DesignerDb& db, int64_t user_id) {
    const auto rows = TRY(db.select("SELECT id FROM projects WHERE user_id = ?1 ORDER BY saved, rowid", {user_id}));
    std::vector<std::string> ids;
    ids.reserve(rows.size());
    for (const auto& row : rows) ids.push_back(row["id"].string_or());
    return ids;
}

DbResult<json::Array> projects_with_bodies(DesignerDb& db, int64_t user_id) {
    return db.select("SELECT id, name, body, saved FROM projects WHERE user_id = ?1 ORDER BY saved, rowid", {user_id});
}

DbResult<json::Array> list_projects(DesignerDb& db, int64_t user_id) {
    return db.select(R"(
        SELECT p.id, p.name, p.saved, p.size, u.name AS owner, 1 AS mine,
            (SELECT COUNT(*) FROM entries WHERE site = p.id AND seen = 0) AS new_entries,
            (SELECT COUNT(*) FROM orders WHERE site = p.id AND seen = 0) AS new_orders
        FROM projects p JOIN users u ON u.id = p.user_id
        WHERE p.user_id = ?1 ORDER BY p.saved DESC, p.rowid DESC)",
                     {user_id});
}

int64_t other_projects_bytes(DesignerDb& db, int64_t user_id, std::string_view site) {
    const auto sum =
        query_row(db, "SELECT SUM(size) AS n FROM projects WHERE user_id = ?1 AND id != ?2", {user_id, site});
    return sum["n"].i64_or();
}

json::Array list_versions(DesignerDb& db, std::string_view site) {
    return query_rows(db, R"(
        SELECT v.id, v.saved, v.size, COALESCE(u.name, '') AS by
        FROM versions v LEFT JOIN users u ON u.id = v.user_id
        WHERE v.project_id = ?1 ORDER BY v.id DESC)",
                      {site});
}

std::optional<std::string> version_body(DesignerDb& db, std::string_view site, int64_t version) {
    return query_text(db, "SELECT body FROM versions WHERE project_id = ?1 AND id = ?2", {site, version});
}

DbResult<bool> save_project(DesignerDb& db, const ProjectSave& save) {
    return db.transaction([&]() -> DbResult<bool> {
        const auto now = now_secs();
        TRY(db.execute(R"(
            INSERT INTO projects(id, user_id, name, body, saved) VALUES (?1, ?2, ?3, ?4, ?5)
            ON CONFLICT(id) DO UPDATE SET name = ?3, body = ?4, saved = ?5)",
                       {save.site, save.owner_id, save.name, save.body, now}));
        if (TRY(is_newest_version(db, save))) return false;

        TRY(db.execute("INSERT INTO versions(project_id, saved, user_id, body) VALUES (?1, ?2, ?3, ?4)",
                       {save.site, now, save.saver_id, save.body}));
        TRY(thin_versions(db, save.site, now));
        return true;
    });
}

DbResult<bool> delete_project_row(DesignerDb& db, std::string_view site, int64_t user_id) {
    return TRY(db.change("DELETE FROM projects WHERE id = ?1 AND user_id = ?2", {site, user_id})) > 0;
}

DbResult<> delete_site_rows(DesignerDb& db, std::string_view site) {
    return db.transaction([&]() -> DbResult<> {
        for (const auto table : tables_by_site)
            TRY(db.execute(fmt::format("DELETE FROM {} WHERE site = ?1", table), {site}));
        return db.execute("DELETE FROM settings WHERE key IN ('shop:' || ?1, 'chat:' || ?1)", {site});
    });
}

}  // namespace quenro
