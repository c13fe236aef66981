#include "db/projects.h"

#include "base/clock.h"

namespace quenro {
namespace {

constexpr int newest_versions_kept = 60;
constexpr int64_t days_with_a_version_kept = 90;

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

bool owns_project(DesignerDb& db, std::string_view site, int64_t user_id) {
    return !query_rows(db, "SELECT 1 FROM projects WHERE id = ?1 AND user_id = ?2", {site, user_id}).empty();
}

std::optional<std::string> project_body(DesignerDb& db, std::string_view site) {
    return query_text(db, "SELECT body FROM projects WHERE id = ?1", {site});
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

}  // namespace quenro
