#include "features/accounts/removal.h"

#include <fmt/format.h>

#include "app/cloud_link_state.h"
#include "app/data_folder.h"
#include "app/hosts/hosts.h"
#include "app/server_config.h"
#include "app/sites.h"
#include "base/clock.h"
#include "base/log.h"
#include "db/projects.h"
#include "db/settings.h"
#include "features/projects/projects.h"

namespace quenro::accounts {
namespace {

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

Result<void> forget_account(CoreDb& db, const User& user) {
    return db.transaction([&]() -> Result<void> {
        // Two admins may be removing each other at this moment.
        if (user.admin && !has_other_admin(db, user.id)) return fail("that is the only admin");

        if (get_setting(db, "home").value_or("").starts_with(user.name + "/")) TRY(delete_setting(db, "home"));
        TRY(delete_setting(db, max_projects_key(user.id)));
        // The account that becomes the first mustn't inherit this one's session in the cloud.
        if (TRY(first_account_name(db)) == user.name) TRY(delete_setting(db, cloud_token_key));
        TRY(delete_user_rows(db, user.id));
        return {};
    });
}

// The folder goes first: if the name became free while it was still there, a stranger could inherit it.
Result<void> move_folder_and_forget(AppState& state, const User& user, const Path& destination) {
    const auto folder = state.designers.folder_of(user.name);
    if (!is_folder(folder)) return forget_account(state.core_db, user);

    TRY(in_context("couldn't move the account's folder", rename_path(folder, destination)));
    auto forgotten = forget_account(state.core_db, user);
    if (forgotten) return {};

    if (const auto back = rename_path(destination, folder); !back) {
        log_failure("couldn't move {} back: {}", destination.string(), back.error().message);
    }
    return forgotten;
}

Result<void> remove_into(AppState& state, const User& user, const Path& destination) {
    // An account whose database is damaged can go too: its sites go with its folder, and its domains with its row.
    const auto sites = project_ids(*designer_db(state, user.name), user.id).value_or(std::vector<std::string>{});
    for (const auto& site : sites) TRY(projects::unpublish_site(state, site));

    TRY(state.designers.while_closed(user.name, [&] { return move_folder_and_forget(state, user, destination); }));
    load_domains(state);
    return {};
}

}  // namespace

Result<void> remove_designer(AppState& state, const User& user, DesignerFolder folder) {
    const auto lock = state.designers.lock(user.name);
    // Another removal may have had the lock first, and the name may be a new account's by now.
    const auto current = user_by_name(state.core_db, user.name);
    if (!current || current->user.id != user.id) return {};

    if (folder == DesignerFolder::Keep) {
        const auto place = TRY(free_place_for_copy(state.settings, user.name));
        return remove_into(state, user, place);
    }
    // Unlike deleting in place, moving into a temporary folder can't stop half way.
    const auto bin =
        TRY(in_context("couldn't delete the account's folder", TemporaryFolder::make_in(state.settings.data_dir)));
    return remove_into(state, user, bin.path() / user.name);
}

}  // namespace quenro::accounts
