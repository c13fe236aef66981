// Putting the published folders right after a crash, or in a data folder that came without them.

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/data_folder.h"
#include "app/server_config.h"
#include "app/sites.h"
#include "base/log.h"
#include "base/text.h"
#include "db/projects.h"
#include "features/chat/pictures.h"
#include "features/projects/address.h"
#include "features/projects/projects.h"
#include "features/projects/removal.h"
#include "features/projects/site_folder.h"
#include "features/projects/sites_index.h"

namespace quenro::projects {
namespace {

// Tells whether the site was missing and is back.
bool restore_if_missing(AppState& state, const User& owner, std::string_view site_id) {
    const auto lock = state.designers.lock(owner.name);
    // One that can't be read is left for a later start.
    const auto summary = project_summary(*designer_db(state, owner.name), site_id);
    if (!summary) return false;
    const auto& address = summary->publish;
    if (!is_address_of(owner.name, address) || read_site_marker(state, address)) return false;

    auto site = load_site(state, site_id).value_or(std::nullopt);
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

// A delete that a crash cut short took the project's row, but not yet the row that says whose it was.
size_t finish_removals(AppState& state, const User& owner) {
    size_t finished = 0;
    for (const auto& site_id : owned_sites(state.core_db, owner.id).value_or(std::vector<std::string>())) {
        const auto lock = state.designers.lock(owner.name);
        const auto removed = finish_cut_delete(state, owner, site_id);
        if (!removed) log_failure("couldn't finish deleting {}: {}", site_id, removed.error().message);
        finished += removed.value_or(false) ? 1 : 0;
    }
    return finished;
}

// A publish, a move or an unpublish that a crash cut short can leave a site on line at an address that its document
// doesn't name. Only a project of the owner's, with a marker of its own, loses its folder so.
size_t take_away_strays(AppState& state, const User& owner) {
    const auto db = designer_db(state, owner.name);
    // Without it, the front page can't be told apart, so all is left for a later start.
    const auto found_home = front_page_address(state);
    if (!found_home) return 0;
    const auto& home = *found_home;
    const auto own_part = owner_part(owner.name);
    size_t cleared = 0;
    for (const auto& folder : list_site_folders(designer_sites_dir(state.settings, own_part))) {
        const auto address = fmt::format("{}/{}", own_part, folder.filename().native());
        const auto lock = state.designers.lock(owner.name);
        const auto site_id = read_site_marker(state, address);
        if (!site_id || address == home || !owns_project(*db, *site_id, owner.id).value_or(false)) continue;

        // One whose address can't be read is left for a later start.
        const auto named = project_address(*db, *site_id);
        if (!named || *named == address) continue;
        const auto cleared_here = clear_address(state, address);
        if (!cleared_here) log_failure("couldn't take {} off line: {}", address, cleared_here.error().message);
        cleared += cleared_here ? 1 : 0;
    }
    return cleared;
}

// Whether the home page names the server's root as its address, as the front page's does, rather than its own under
// "/sites/". A page without an address is taken to be as it should.
std::optional<bool> names_root(const Path& site_folder, std::string_view address) {
    const auto page = read_file(site_folder / "index.html").value_or("");
    const auto link = split_first(page, R"(<link rel="canonical" href=")");
    if (!link) return std::nullopt;
    const auto canonical = link->after.substr(0, link->after.find('"'));
    return !canonical.ends_with(fmt::format("/sites/{}/", address));
}

// A crash between the rename that changes a site and the writes that follow it leaves the list of the owner's sites
// as it was, and a site that is no longer the front page, or has just become it, with the other's address.
size_t mend_what_points_at_sites(AppState& state, const User& owner) {
    const auto own_part = owner_part(owner.name);
    const auto sites = designer_sites_dir(state.settings, own_part);
    if (!is_folder(sites)) return 0;
    {
        const auto lock = state.designers.lock(owner.name);
        write_sites_index(sites, own_part);
    }

    const auto found_home = front_page_address(state);
    if (!found_home) return 0;
    const auto& home = *found_home;
    size_t rewritten = 0;
    for (const auto& folder : list_site_folders(sites)) {
        const auto address = fmt::format("{}/{}", own_part, folder.filename().native());
        if (names_root(folder, address).value_or(address == home) == (address == home)) continue;
        const auto written = rewrite_site_at(state, address);
        if (!written) log_failure("couldn't write {} again: {}", address, written.error().message);
        rewritten += written ? 1 : 0;
    }
    return rewritten;
}

// Whether a site of the owner's may lack its folder: the core's list of her sites against the markers in her folders,
// without opening her database. A project that was never published counts as missing.
bool may_miss_a_site(AppState& state, const User& owner) {
    const auto owned = owned_sites(state.core_db, owner.id).value_or(std::vector<std::string>());
    if (owned.empty()) return false;
    const auto own_part = owner_part(owner.name);
    std::set<std::string, std::less<>> shown;
    for (const auto& folder : list_site_folders(designer_sites_dir(state.settings, own_part))) {
        const auto address = fmt::format("{}/{}", own_part, folder.filename().native());
        if (auto site_id = read_site_marker(state, address)) shown.insert(std::move(*site_id));
    }
    return std::ranges::any_of(owned, [&](const std::string& site_id) { return !shown.contains(site_id); });
}

size_t restore_missing_sites_of(AppState& state, const User& owner) {
    size_t restored = 0;
    const auto ids = project_ids(*designer_db(state, owner.name), owner.id).value_or(std::vector<std::string>());
    for (const auto& id : ids) restored += restore_if_missing(state, owner, id) ? 1 : 0;
    return restored;
}

void log_restored(size_t restored) {
    if (restored > 0) log_info("wrote {} published site(s) again (their files were missing)", restored);
}

}  // namespace

void restore_missing_sites_first(AppState& state) {
    size_t restored = 0;
    for (const auto& user : all_users(state.core_db)) {
        if (state.stopping.stop_requested()) break;
        if (may_miss_a_site(state, user)) restored += restore_missing_sites_of(state, user);
    }
    log_restored(restored);
}

void restore_missing_sites(AppState& state) {
    size_t finished = 0;
    size_t cleared = 0;
    size_t restored = 0;
    size_t mended = 0;
    for (const auto& user : all_users(state.core_db)) {
        finished += finish_removals(state, user);
        cleared += take_away_strays(state, user);
        restored += restore_missing_sites_of(state, user);
        mended += mend_what_points_at_sites(state, user);
    }
    if (finished > 0) log_info("finished deleting {} project(s)", finished);
    if (cleared > 0) log_info("took {} site(s) off line at addresses that their projects no longer have", cleared);
    log_restored(restored);
    if (mended > 0)
        log_info("wrote {} published site(s) again, which had the front page's address or lacked it", mended);
}

void sweep_unfinished_sites(AppState& state) {
    remove_temporaries_in(unowned_sites_dir(state.settings));
    for (const auto& designer : list_folder(designers_dir(state.settings))) {
        // A publish under way has a folder of its own here.
        const auto lock = state.designers.lock(designer.filename().native());
        remove_temporaries_in(designer_sites_dir(state.settings, designer.filename().native()));
    }
    for (const auto& user : all_users(state.core_db)) chat::finish_kept_pictures(state, user);
}

}  // namespace quenro::projects
