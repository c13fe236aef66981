/*
 * Stores the likes and notes of a site and reads them back. Likes are rows that get counted when
 * asked for, and notes are trimmed as each new one is added. Both kinds of additions go through
 * `grouped`, while `delete_note` runs on its own.
 */
#include "db/wall.h"

#include <algorithm>
#include <string>

#include "base/clock.h"

namespace quenro {

DbResult<> add_like(DesignerDb& db, std::string_view site, int64_t exhibit, std::string_view client) {
    return db.grouped([&] {
        return db.execute("INSERT OR IGNORE INTO likes(site, exhibit, who) VALUES (?1, ?2, ?3)",
                          {site, exhibit, client});
    });
}

DbResult<int64_t> count_likes(DesignerDb& db, std::string_view site, int64_t exhibit) {
    const auto row =
        TRY(db.select_row("SELECT COUNT(*) AS n FROM likes WHERE site = ?1 AND exhibit = ?2", {site, exhibit}));
    return row["n"].i64_or();
}

DbResult<json::Object> likes_by_exhibit(DesignerDb& db, std::string_view site) {
    const auto rows =
        TRY(db.select("SELECT exhibit, COUNT(*) AS n FROM likes WHERE site = ?1 GROUP BY exhibit", {site}));

    json::Object likes;
    // JSON keys are text, so exhibit 3 becomes "3". An exhibit without likes has no key at all.
    for (const auto& row : rows) likes.set(std::to_string(row["exhibit"].i64_or()), row["n"]);
    return likes;
}

DbResult<> add_note(DesignerDb& db, std::string_view site, std::string_view name, std::string_view text) {
    // Age goes by id, since several notes may share a second. When a site with 300 notes gets
    // another, the one with the smallest id goes.
    constexpr std::string_view drop_oldest = R"(
        DELETE FROM notes WHERE site = ?1
        AND id NOT IN (SELECT id FROM notes WHERE site = ?1 ORDER BY id DESC LIMIT 300))";

    return db.grouped([&]() -> DbResult<> {
        TRY(db.execute("INSERT INTO notes(site, name, text, time) VALUES (?1, ?2, ?3, ?4)",
                       {site, name, text, now_secs()}));
        return db.execute(drop_oldest, {site});
    });
}

DbResult<json::Array> newest_notes(DesignerDb& db, std::string_view site) {
    auto notes =
        TRY(db.select("SELECT id, name, text, time FROM notes WHERE site = ?1 ORDER BY id DESC LIMIT 40", {site}));
    // LIMIT needs the newest first: of the ids 1 to 100 the query gives 100 down to 61, and this
    // turns them into 61 up to 100.
    std::ranges::reverse(notes);
    return notes;
}

DbResult<int64_t> count_notes(DesignerDb& db, std::string_view site) {
    return TRY(db.select_row("SELECT COUNT(*) AS n FROM notes WHERE site = ?1", {site}))["n"].i64_or();
}

DbResult<> delete_note(DesignerDb& db, std::string_view site, int64_t id) {
    return db.execute("DELETE FROM notes WHERE site = ?1 AND id = ?2", {site, id});
}

}  // namespace quenro
