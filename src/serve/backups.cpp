#include "serve/backups.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <vector>

#include <fmt/format.h>

#include "app/data_folder.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/process.h"
#include "base/text.h"
#include "base/wakeup.h"
#include "db/copies.h"
#include "db/users.h"

namespace quenro {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto time_between_backups = 3600s;
constexpr auto time_between_looks_at_tar = 20ms;

using PathTest = std::function<bool(const Path&)>;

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

    const auto account = user_by_name(state.core_db, name);
    if (!account) return {};
    owned_rows.push_back(TRY(read_owned_rows(state.core_db, account->user.id)));
    return {};
}

// Makes `copy` a data folder that nobody changes.
Result<void> gather_data(AppState& state, const Path& copy) {
    const auto& data_dir = state.settings.data_dir;
    const auto designers = designers_dir(state.settings);
    const auto core_file = core_db_file(state.settings);

    TRY(gather_files(data_dir, copy, [&](const Path& path) {
        if (path.parent_path() == designers) return is_folder(path);
        return belongs_to_database(path, core_file) ||
               is_one_of(path.lexically_relative(data_dir).native(),
                         {backups_dir_name, temporary_dir_name, browser_profile_dir_name, "lost+found"});
    }));

    std::vector<OwnedRows> owned_rows;
    for (const auto& folder : list_folder(designers)) {
        if (state.stopping.stop_requested()) return fail("the server is stopping");
        if (!is_folder(folder) || is_temporary(folder)) continue;
        TRY(gather_designer(state, folder.filename(), copy / designers.filename() / folder.filename(), owned_rows));
    }

    // Last, so that it knows every account gathered before it; each designer's own rows are of her moment.
    const auto core_copy = copy / core_file.filename();
    TRY(copy_database(core_file, core_copy));
    return in_context(core_copy.string(), put_owned_rows(core_copy, owned_rows));
}

Task<Result<void>> pack(AppState& state, const Path& folder, const Path& archive) {
    const auto messages_file = archive.parent_path() / "messages";
    const Launch launch{.words = {"tar", "--warning=no-file-changed", "-czf", archive, "-C", folder, "."},
                        .output = messages_file};
    auto tar = CO_TRY(in_context("tar", ChildProcess::start(launch)));

    while (!tar.exit_status()) {
        if (co_await sleep_for(time_between_looks_at_tar, state.stopping.get_token()) != Woken::Stopped) continue;
        tar.send_signal(SIGKILL);
        break;
    }

    // Status 1 without a word says that a file changed, as tar sees it when the file's other link is removed.
    const auto status = tar.wait();
    const auto messages = read_file(messages_file).value_or("");
    if (status == 0 || (status == 1 && messages.empty())) co_return {};
    co_return fail(fmt::format("tar ended with status {}: {}", status, trim(messages)));
}

void sweep_unfinished_backups(const Path& backups) {
    for (const auto& path : list_folder(backups)) {
        if (is_temporary(path)) (void)remove_path(path);
    }
}

Task<Result<void>> make_backup(AppState& state) {
    const auto backups = state.settings.data_dir / backups_dir_name;
    sweep_unfinished_backups(backups);
    const auto work = CO_TRY(in_context(backups.string(), TemporaryFolder::make_in(backups)));
    const auto name = fmt::format("quenro-{}.tar.gz", today());

    CO_TRY(gather_data(state, work.path() / "data"));
    CO_TRY(co_await pack(state, work.path() / "data", work.path() / name));

    CO_TRY(sync_path(work.path() / name));
    CO_TRY(rename_path(work.path() / name, backups / name));
    co_return sync_path(backups);
}

}  // namespace

Task<> make_hourly_backups(AppState& state) {
    while (!state.stopping.stop_requested()) {
        const auto made = co_await make_backup(state);
        if (!made && !state.stopping.stop_requested()) log_failure("the backup failed: {}", made.error().message);
        co_await sleep_for(time_between_backups, state.stopping.get_token());
    }
}

}  // namespace quenro
