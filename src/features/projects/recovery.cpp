// Putting the published folders right after a crash, or in a data folder that came without them.

#include <string>
#include <utility>
#include <vector>

#include "app/data_folder.h"
#include "app/sites.h"
#include "base/log.h"
#include "db/projects.h"
#include "features/projects/address.h"
#include "features/projects/projects.h"
#include "features/projects/site_folder.h"

namespace quenro::projects {
namespace {

// Tells whether the site was missing and is back.
bool restore_if_missing(AppState& state, const User& owner, std::string_view site_id) {
    const auto lock = state.designers.lock(owner.name);
    const auto address = project_summary(*designer_db(state, owner.name), site_id).publish;
    if (!is_address_of(owner.name, address) || read_site_marker(state, address)) return false;

    auto site = load_site(state, site_id);
    if (!site) return false;
    const auto written = write_site(state, site_id, *site, address);
    if (!written) log_failure("couldn't write {} again: {}", address, written.error().message);
    return written.has_value();
}

void remove_temporaries_in(const Path& folder) {
    for (const auto& path : list_folder(folder)) {
        if (!is_temporary(path)) continue;
        if (const auto removed = remove_path(path); !removed) {
            log_failure("couldn't remove {}: {}", path.native(), removed.error().message);
        }
    }
}

}  // namespace

void restore_missing_sites(AppState& state) {
    size_t restored = 0;
    for (const auto& user : all_users(state.core_db)) {
        const auto ids = project_ids(*designer_db(state, user.name), user.id).value_or(std::vector<std::string>());
        for (const auto& id : ids) restored += restore_if_missing(state, user, id) ? 1 : 0;
    }
    if (restored > 0) log_info("wrote {} published site(s) again (their files were missing)", restored);
}

void sweep_unfinished_sites(const AppState& state) {
    remove_temporaries_in(unowned_sites_dir(state.settings));
    for (const auto& designer : list_folder(designers_dir(state.settings))) {
        remove_temporaries_in(designer_sites_dir(state.settings, designer.filename().native()));
    }
}

}  // namespace quenro::projects
