#include "features/accounts/removal.h"

#include <optional>

#include <fmt/format.h>

#include "app/cloud_link_state.h"
#include "app/data_folder.h"
#include "app/hosts/hosts.h"
#include "app/server_config.h"
#include "base/clock.h"
#include "base/log.h"
#include "db/settings.h"

namespace quenro::accounts {
namespace {

// Left out of backups, and emptied at each start.
Path bins_dir(const Settings& settings) {
    return settings.data_dir / temporary_dir_name;
}

Result<Path> free_place_for_copy(const Settings& settings, std::string_view name) {
    const auto copies = removed_designers_dir(settings);
    TRY(in_context("couldn't keep the account's folder", make_folder(copies)));

    const auto stem = fmt::format("{}-{}", name, now_secs());
    auto place = copies / stem;
    for (int number = 2; is_folder(place) || is_file(place); ++number) {
        place = copies / fmt::format("{}-{}", stem, number);
    }
    return place;
}

// Where the account's folder goes. One to delete goes into `bin`, which takes it away when it goes.
Result<Path> place_for_folder(const Settings& settings, const Removal& removal, std::optional<TemporaryFolder>& bin) {
    if (removal.keep) return free_place_for_copy(settings, removal.user.name);
    // Unlike deleting in place, moving into a bin can't stop half way.
    TRY(in_context("couldn't delete the account's folder", make_folder(bins_dir(settings))));
    bin.emplace(TRY(in_context("couldn't delete the account's folder", TemporaryFolder::make_in(bins_dir(settings)))));
    return bin->path() / removal.user.name;
}

// The removal's mark goes with the account's row.
Result<void> forget_account(CoreDb& db, const User& user) {
    return db.transaction([&]() -> Result<void> {
        if (TRY(get_setting(db, "home")).value_or("").starts_with(user.name + "/")) TRY(delete_setting(db, "home"));
        TRY(delete_setting(db, max_projects_key(user.id)));
        // The account that becomes the first mustn't inherit this one's session in the cloud.
        if (TRY(first_account_name(db)) == user.name) TRY(delete_setting(db, cloud_token_key));
        TRY(delete_user_rows(db, user.id));
        return {};
    });
}

// The folder goes first: if the name became free while it was still there, a stranger could inherit it. Once it has
// gone, a crash leaves the account with nothing, until the start that finishes the removal.
Result<void> move_folder_and_forget(AppState& state, const Removal& removal, std::optional<TemporaryFolder>& bin) {
    const auto& user = removal.user;
    const auto folder = state.designers.folder_of(user.name);
    if (!is_folder(folder)) return forget_account(state.core_db, user);

    const auto destination = TRY(place_for_folder(state.settings, removal, bin));
    TRY(in_context("couldn't move the account's folder", rename_path(folder, destination)));
    auto forgotten = in_context("couldn't move the account's folder", sync_path(folder.parent_path()));
    if (forgotten) forgotten = forget_account(state.core_db, user);
    if (forgotten) return {};

    if (const auto back = rename_path(destination, folder); !back) {
        log_failure("couldn't move {} back: {}", destination.string(), back.error().message);
    }
    return forgotten;
}

// The bin, and with it the folder of an account deleted, goes once the account has.
Result<void> finish_removal(AppState& state, const Removal& removal) {
    std::optional<TemporaryFolder> bin;
    TRY(state.designers.while_closed(removal.user.name, [&] { return move_folder_and_forget(state, removal, bin); }));
    load_domains(state);
    return {};
}

void empty_bins_in(const Path& folder) {
    for (const auto& path : list_folder(folder)) {
        if (!is_temporary(path)) continue;
        if (const auto removed = remove_path(path); !removed) {
            log_failure("couldn't remove {}: {}", path.native(), removed.error().message);
        }
    }
}

}  // namespace

Result<void> remove_designer(AppState& state, const User& user, DesignerFolder folder) {
    const auto lock = state.designers.lock(user.name);
    // Another removal may have had the lock first, and the name may be a new account's by now.
    const auto current = TRY(user_by_name(state.core_db, user.name));
    if (!current || current->user.id != user.id) return {};

    const Removal removal{.user = user, .keep = folder == DesignerFolder::Keep};
    if (!TRY(mark_for_removal(state.core_db, user, removal.keep))) return fail("that is the only admin");
    auto removed = finish_removal(state, removal);
    if (removed) return {};

    // What failed is told now, so it mustn't happen at the next start instead.
    if (const auto unmarked = unmark_for_removal(state.core_db, user.id); !unmarked) {
        log_failure("couldn't stop removing {}: {}", user.name, unmarked.error().message);
    }
    return removed;
}

void finish_removals(AppState& state) {
    const auto removals = marked_for_removal(state.core_db);
    if (!removals) log_failure("couldn't read which accounts are being removed: {}", removals.error().message);
    for (const auto& removal : removals.value_or(std::vector<Removal>{})) {
        const auto lock = state.designers.lock(removal.user.name);
        if (const auto removed = finish_removal(state, removal); !removed) {
            log_failure("couldn't finish removing {}: {}", removal.user.name, removed.error().message);
        } else {
            log_info("finished removing the account {}", removal.user.name);
        }
    }
    empty_bins_in(bins_dir(state.settings));
    // Where an earlier version put them.
    empty_bins_in(state.settings.data_dir);
}

}  // namespace quenro::accounts
