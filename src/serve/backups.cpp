#include "serve/backups.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include <fmt/format.h>

#include "app/data_folder.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/text.h"
#include "base/wakeup.h"
#include "db/copies.h"
#include "db/users.h"
#include "serve/archive.h"
#include "serve/data_folder_lock.h"

namespace quenro {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto time_between_backups = 3600s;

using PathTest = std::function<bool(const Path&)>;
using KeepGoing = std::function<bool()>;

// Files are replaced, never rewritten, so a hard link holds one still as well as a copy does.
// What has gone since its folder was listed is no failure.
Result<void> link_or_copy(const Path& file, const Path& copy) {
    std::error_code error;
    fs::create_hard_link(file, copy, error);
    if (error) fs::copy_file(file, copy, error);
    if (error && is_file(file)) return fail(fmt::format("{}: {}", file.string(), error.message()));
    return {};
}

Result<void> gather_files(const Path& folder, const Path& copy, const PathTest& is_left_out) {
    TRY(make_folder(copy));

    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::end(entry); entry.increment(error)) {
        const auto& path = entry->path();
        if (is_temporary(path) || is_left_out(path)) continue;
        TRY(is_folder(path) ? gather_files(path, copy / path.filename(), is_left_out)
                            : link_or_copy(path, copy / path.filename()));
    }
    if (error && is_folder(folder)) return fail(fmt::format("{}: {}", folder.string(), error.message()));
    return {};
}

Result<void> copy_database(const Path& file, const Path& copy) {
    ReadingDb database(file);
    return in_context(file.string(), vacuum_main_into(database, copy));
}

// One moment of the designer's: her published sites, her database and what the core says she owns. The lock holds
// every change of a project or a site still meanwhile; her visitors' writes go on beside it.
Result<void> gather_designer(AppState& state, const std::string& name, const Path& copy,
                             std::vector<OwnedRows>& owned_rows) {
    const auto lock = state.designers.lock(name);
    const auto file = state.designers.database_file_of(name);
    TRY(gather_files(file.parent_path(), copy, [&](const Path& path) { return belongs_to_database(path, file); }));
    if (!is_file(file)) return {};
    TRY(copy_database(file, copy / file.filename()));

    const auto account = TRY(user_by_name(state.core_db, name));
    if (!account) return {};
    owned_rows.push_back(TRY(read_owned_rows(state.core_db, account->user.id)));
    return {};
}

// What is gathered into `staged` is packed under `name` at once, and its copy goes: a backup needs the disk of its
// archive and of the part that it packs.
Result<void> pack_and_remove(ArchiveWriter& archive, const Path& staged, std::string_view name,
                             const KeepGoing& keep_going) {
    auto packed =
        is_folder(staged) ? archive.add_tree(staged, name, keep_going) : archive.add_file(staged, name, keep_going);
    const auto removed = remove_path(staged);
    TRY(packed);
    return removed;
}

// Packs the data folder, as nobody changes it, into `archive`, gathering each part into `staging` first.
Result<void> pack_data(AppState& state, ArchiveWriter& archive, const Path& staging) {
    const auto& data_dir = state.settings.data_dir;
    const auto designers = designers_dir(state.settings);
    const auto core_file = core_db_file(state.settings);
    const KeepGoing keep_going = [&] { return !state.stopping.stop_requested(); };

    TRY(gather_files(data_dir, staging, [&](const Path& path) {
        if (path.parent_path() == designers) return is_folder(path);
        return belongs_to_database(path, core_file) ||
               is_one_of(
                   path.lexically_relative(data_dir).native(),
                   {backups_dir_name, temporary_dir_name, browser_profile_dir_name, lock_file_name, "lost+found"});
    }));
    TRY(pack_and_remove(archive, staging, ".", keep_going));

    std::vector<OwnedRows> owned_rows;
    const auto designers_name = designers.filename().native();
    for (const auto& folder : list_folder(designers)) {
        if (!keep_going()) return fail("the server is stopping");
        if (!is_folder(folder) || is_temporary(folder)) continue;
        const auto name = folder.filename().native();
        const auto copy = staging / designers_name / name;
        TRY(gather_designer(state, name, copy, owned_rows));
        TRY(pack_and_remove(archive, copy, fmt::format("./{}/{}", designers_name, name), keep_going));
    }

    // Last, so that it knows every account gathered before it; each designer's own rows are of her moment.
    TRY(make_folder(staging));
    const auto core_copy = staging / core_file.filename();
    TRY(copy_database(core_file, core_copy));
    TRY(in_context(core_copy.string(), put_owned_rows(core_copy, owned_rows)));
    return pack_and_remove(archive, core_copy, "./" + core_file.filename().native(), keep_going);
}

void sweep_unfinished_backups(const Path& backups) {
    for (const auto& path : list_folder(backups)) {
        if (is_temporary(path)) (void)remove_path(path);
    }
}

Result<void> make_backup(AppState& state) {
    const auto backups = state.settings.data_dir / backups_dir_name;
    sweep_unfinished_backups(backups);
    const auto work = TRY(in_context(backups.string(), TemporaryFolder::make_in(backups)));
    const auto name = fmt::format("quenro-{}.tar.gz", today());

    auto archive = TRY(ArchiveWriter::create(work.path() / name));
    TRY(pack_data(state, archive, work.path() / "data"));
    TRY(archive.finish());

    TRY(sync_path(work.path() / name));
    TRY(rename_path(work.path() / name, backups / name));
    return sync_path(backups);
}

}  // namespace

Task<> make_hourly_backups(AppState& state) {
    while (!state.stopping.stop_requested()) {
        const auto made = make_backup(state);
        if (!made && !state.stopping.stop_requested()) log_failure("the backup failed: {}", made.error().message);
        co_await sleep_for(time_between_backups, state.stopping.get_token());
    }
}

}  // namespace quenro
