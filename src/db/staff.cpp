/*
 * Keeps the staff of a site's chat, pairing each row of `staff` with a person in `chat_people`
 * through `staff_id`. Sign-in tokens belong to the person, so they are found through that pair.
 * The site's owner has a row too, with a mark where others have a hash, which is made or taken
 * over when first asked for.
 */
#include "db/staff.h"

#include "base/clock.h"
#include "db/chat_people.h"
#include "db/users.h"

namespace quenro {
namespace {

DbResult<> set_staff_hash(DesignerDb& db, std::string_view site, int64_t staff_id, std::string_view hash) {
    return db.execute("UPDATE staff SET hash = ?3 WHERE site = ?1 AND id = ?2", {site, staff_id, hash});
}

DbResult<> delete_staff_tokens(DesignerDb& db, std::string_view site, int64_t staff_id) {
    return db.execute(
        "DELETE FROM chat_tokens WHERE person IN (SELECT id FROM chat_people WHERE site = ?1 AND staff_id = ?2)",
        {site, staff_id});
}

}  // namespace

DbResult<std::optional<StaffMember>> staff_by_name(DesignerDb& db, std::string_view site, std::string_view name) {
    // A comparison is 1 or 0, so descending order puts a match first. Of "ann" and "Ann", the name
    // "Ann" finds the second; "ANN" matches neither exactly, so the owner's row wins, then the
    // lowest id.
    const auto row = TRY(db.select_row(R"(
        SELECT id, name, hash FROM staff WHERE site = ?1 AND name = ?2 COLLATE NOCASE
        ORDER BY name = ?2 DESC, hash = ?3 DESC, id)",
                                       {site, name, StaffMember::owner_mark}));
    if (row.is_null()) return std::nullopt;
    return StaffMember{.id = row["id"].i64_or(), .name = row["name"].string_or(), .hash = row["hash"].string_or()};
}

DbResult<json::Array> staff_list(DesignerDb& db, std::string_view site) {
    return db.select(R"(
        SELECT s.id, s.name, s.created, s.hash = ?2 AS owner, p.seen
        FROM staff s LEFT JOIN chat_people p ON p.staff_id = s.id AND p.site = s.site
        WHERE s.site = ?1 ORDER BY s.name)",
                     {site, StaffMember::owner_mark});
}

DbResult<std::optional<int64_t>> owner_staff_row(DesignerDb& db, std::string_view site) {
    const auto project = TRY(db.select_row("SELECT user_id FROM projects WHERE id = ?1", {site}));
    if (project.is_null()) return std::nullopt;
    const auto owner_name = TRY(account_name(db.core(), project["user_id"].i64_or()));
    if (!owner_name) return std::nullopt;

    return db.transaction([&]() -> DbResult<std::optional<int64_t>> {
        // Looked for by the mark and not by name, so an owner whose account was renamed keeps the
        // same row.
        const auto marked =
            TRY(db.select_row("SELECT id FROM staff WHERE site = ?1 AND hash = ?2", {site, StaffMember::owner_mark}));
        if (!marked.is_null()) return marked["id"].as_i64();

        // A member who already has the owner's name becomes the owner, keeping the id and chat
        // person, as inserting a taken name would fail.
        const auto namesake = TRY(staff_by_name(db, site, *owner_name));
        // insert_staff opens a transaction of its own within this one, so `transaction` must allow
        // nesting.
        if (!namesake) return TRY(insert_staff(db, site, *owner_name, StaffMember::owner_mark));
        TRY(set_staff_hash(db, site, namesake->id, StaffMember::owner_mark));
        return namesake->id;
    });
}

DbResult<int64_t> insert_staff(DesignerDb& db, std::string_view site, std::string_view name, std::string_view hash) {
    return db.transaction([&]() -> DbResult<int64_t> {
        const auto id = TRY(db.insert("INSERT INTO staff(site, name, hash, created) VALUES (?1, ?2, ?3, ?4)",
                                      {site, name, hash, now_secs()}));
        TRY(insert_chat_staff_person(db, site, id, name));
        return id;
    });
}

DbResult<> set_staff_password(DesignerDb& db, std::string_view site, int64_t staff_id, std::string_view hash) {
    return db.transaction([&]() -> DbResult<> {
        TRY(set_staff_hash(db, site, staff_id, hash));
        return delete_staff_tokens(db, site, staff_id);
    });
}

DbResult<> delete_staff(DesignerDb& db, std::string_view site, int64_t staff_id) {
    return db.transaction([&]() -> DbResult<> {
        // The tokens go first: they are found through `staff_id`, which the next statement clears.
        TRY(delete_staff_tokens(db, site, staff_id));
        TRY(db.execute("UPDATE chat_people SET gone = 1, staff_id = NULL WHERE site = ?1 AND staff_id = ?2",
                       {site, staff_id}));
        return db.execute("DELETE FROM staff WHERE site = ?1 AND id = ?2", {site, staff_id});
    });
}

}  // namespace quenro
