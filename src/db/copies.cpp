/*
 * Takes databases out as single-file copies and fits arriving ones to this server. A copy of the
 * core is made at another instant than the designers' copies, so the rows from `read_owned_rows`
 * are written over its own by `put_owned_rows`. Errors pass up through `TRY`, and the multi-step
 * edits each run in one transaction.
 */
#include "db/copies.h"

#include <algorithm>
#include <filesystem>

#include "db/projects.h"

namespace quenro {
namespace {

// The empty suffix stands for the database itself, so a loop over these covers it too.
constexpr const char* database_suffixes[] = {"", "-wal", "-shm", "-journal"};

}  // namespace

DbResult<> vacuum_main_into(ReadingDb& db, const Path& copy) {
    // The copy is written with the source's setting.
    TRY(db.execute("PRAGMA main.synchronous = OFF"));
    return db.execute("VACUUM main INTO ?1", {std::filesystem::absolute(copy).native()});
}

DbResult<OwnedRows> read_owned_rows(CoreDb& core, int64_t user_id) {
    return OwnedRows{
        .user_id = user_id,
        .sites = TRY(core.select("SELECT id FROM sites WHERE user_id = ?1", {user_id})),
        .domains = TRY(core.select("SELECT domain, site FROM domains WHERE user_id = ?1", {user_id})),
    };
}

DbResult<> put_owned_rows(const Path& core_copy, std::span<const OwnedRows> designers) {
    CoreDb copy(core_copy);
    TRY(copy.execute("PRAGMA main.synchronous = OFF"));
    // A failure at any designer rolls back the rows of all of them.
    return copy.transaction([&]() -> DbResult<> {
        for (const auto& designer : designers) {
            const auto user_id = designer.user_id;
            TRY(copy.execute("DELETE FROM sites WHERE user_id = ?1", {user_id}));
            TRY(copy.execute("DELETE FROM domains WHERE user_id = ?1", {user_id}));
            for (const auto& site : designer.sites) {
                // An id still held under another user is taken over instead of failing as a
                // duplicate.
                TRY(copy.execute("INSERT OR REPLACE INTO sites(id, user_id) VALUES (?1, ?2)",
                                 {site["id"].string_or(), user_id}));
            }
            for (const auto& domain : designer.domains) {
                TRY(copy.execute("INSERT OR REPLACE INTO domains(domain, site, user_id) VALUES (?1, ?2, ?3)",
                                 {domain["domain"].string_or(), domain["site"].string_or(), user_id}));
            }
        }
        return {};
    });
}

Result<void> remove_database(const Path& file) {
    // Stops at the first failure, leaving the later files in place.
    for (const auto* suffix : database_suffixes) TRY(remove_path(file.native() + suffix));
    return {};
}

bool belongs_to_database(const Path& path, const Path& file) {
    // Whole paths are compared: for `a.db`, `a.db-wal` matches but `a.db-old` doesn't.
    return std::ranges::any_of(database_suffixes, [&](const char* suffix) { return path == file.native() + suffix; });
}

bool is_intact(Db& db) {
    // The check ends at the first problem; a failed query counts as damage.
    const auto verdict = db.select_text("PRAGMA main.quick_check(1)");
    return verdict && *verdict == "ok";
}

DbResult<> adopt_copied_database(DesignerDb& db, std::string_view their_forms, std::string_view our_forms) {
    return db.transaction([&]() -> DbResult<> {
        TRY(db.execute("DELETE FROM settings WHERE key IN ('stripe_acct', 'stripe_ok')"));
        TRY(db.execute("UPDATE projects SET body = replace(body, ?1, ?2)", {their_forms, our_forms}));
        // Comes after the update above, so that it works from the replaced bodies.
        TRY(summarize_projects_again(db));
        return db.execute("UPDATE versions SET body = replace(body, ?1, ?2)", {their_forms, our_forms});
    });
}

}  // namespace quenro
