#include "db/copies.h"

#include <algorithm>

#include "db/projects.h"

namespace quenro {
namespace {

constexpr const char* database_suffixes[] = {"", "-wal", "-shm", "-journal"};

}  // namespace

DbResult<> vacuum_main_into(ReadingDb& db, const Path& copy) {
    return db.execute("VACUUM main INTO ?1", {std::filesystem::absolute(copy).native()});
}

Result<void> remove_database(const Path& file) {
    for (const auto* suffix : database_suffixes) TRY(remove_path(file.native() + suffix));
    return {};
}

bool belongs_to_database(const Path& path, const Path& file) {
    return std::ranges::any_of(database_suffixes, [&](const char* suffix) { return path == file.native() + suffix; });
}

bool is_intact(Db& db) {
    const auto verdict = db.select_text("PRAGMA main.quick_check(1)");
    return verdict && *verdict == "ok";
}

DbResult<> adopt_copied_database(DesignerDb& db, std::string_view their_forms, std::string_view our_forms) {
    return db.transaction([&]() -> DbResult<> {
        TRY(db.execute("DELETE FROM settings WHERE key IN ('stripe_acct', 'stripe_ok')"));
        TRY(db.execute("UPDATE projects SET body = replace(body, ?1, ?2)", {their_forms, our_forms}));
        TRY(summarize_projects_again(db));
        return db.execute("UPDATE versions SET body = replace(body, ?1, ?2)", {their_forms, our_forms});
    });
}

}  // namespace quenro
