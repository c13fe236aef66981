#include "features/projects/removal.h"

#include <string>

#include "app/access.h"
#include "app/hosts/hosts.h"
#include "app/sites.h"
#include "db/domains.h"
#include "db/projects.h"
#include "features/projects/address.h"
#include "features/projects/document.h"
#include "features/projects/projects.h"
#include "features/projects/site_folder.h"

namespace quenro::projects {
namespace {

Result<void> remove_domains(AppState& state, std::string_view address) {
    TRY(delete_site_domains(state.core_db, address));
    load_domains(state);
    return {};
}

// The document says first that the site is off line; after a crash the next start takes away what it left on line.
Reply delete_project_publish(AppState& state, const Request& request) {
    const auto& id = request.path_text("id");
    const auto [user, lock] = TRY(lock_own_project(state, request.headers, id));
    TRY(refuse_front_page(state, id));

    const auto named = TRY(project_summary(*designer_db(state, user.name), id)).publish;
    if (auto site = TRY(load_site(state, id))) {
        site->publish = std::string(last_part(site->publish));
        TRY(store_site(state, user, id, *site));
    }
    TRY(or_reply(500, clear_addresses(state, user.name, id, named), "couldn't take the site off line: "));
    return ok_reply();
}

// A second try finishes a delete that failed after the project's row went.
Checked<bool> finish_failed_delete(AppState& state, const Headers& headers, std::string_view id) {
    const auto user = TRY(require_user(state, headers));
    const auto lock = state.designers.lock(user.name);
    return TRY(finish_cut_delete(state, user, id));
}

// Once its row is gone the project is, and what is left of it goes after that, at the next start after a crash: the
// rows that its visitors left, a few at a time, lest they wait, and last the row that keeps its id from others.
Reply delete_project(AppState& state, const Request& request) {
    const auto& id = request.path_text("id");
    if (TRY(finish_failed_delete(state, request.headers, id))) return ok_reply();
    const auto [user, lock] = TRY(lock_own_project(state, request.headers, id));
    TRY(refuse_front_page(state, id));

    const auto db = designer_db(state, user.name);
    const auto named = TRY(project_summary(*db, id)).publish;
    if (!TRY(delete_project_row(*db, id, user.id))) return error_reply(403, "Only its owner can delete it.");
    TRY(finish_removal(state, user.name, id, named));
    return ok_reply();
}

}  // namespace

Checked<> refuse_front_page(AppState& state, std::string_view site_id) {
    if (!TRY(is_front_page(state, site_id))) return {};
    return error_reply(
        409, "This site is the server's front page: choose another front page (on the Designers page) first.");
}

Result<void> clear_address(AppState& state, std::string_view address) {
    // The domains go first: a folder that is still marked is how the next start finds what a crash left to clear.
    TRY(remove_domains(state, address));
    return remove_site_folder(state, address);
}

Result<void> clear_addresses(AppState& state, std::string_view owner_name, std::string_view site_id,
                             std::string_view named, std::string_view kept) {
    const auto clear = [&](std::string_view address) {
        return address == kept ? remove_domains(state, address) : clear_address(state, address);
    };
    // A document can name any address, so only a marker or the owner's own name gives a right to one.
    if (is_published_at(state, site_id, named)) {
        TRY(clear(named));
    } else if (is_address_of(owner_name, named) && !read_site_marker(state, named)) {
        TRY(remove_domains(state, named));
    }
    for (const auto& address : marked_addresses(state, owner_name, site_id)) {
        if (address != named) TRY(clear(address));
    }
    return {};
}

Result<void> finish_removal(AppState& state, std::string_view owner_name, std::string_view site_id,
                            std::string_view named) {
    TRY(in_context("couldn't take the site off line", clear_addresses(state, owner_name, site_id, named)));
    TRY(delete_site_rows(*designer_db(state, owner_name), site_id));
    // It is found by way of the owner's row, which goes last.
    TRY(in_context("couldn't remove the chat's pictures", remove_path(TRY(site_chat_dir(state, site_id)))));
    return delete_site_owner(state.core_db, site_id);
}

Result<bool> finish_cut_delete(AppState& state, const User& owner, std::string_view site_id) {
    const auto owner_row = TRY(site_owner(state, site_id));
    if (!owner_row || owner_row->id != owner.id) return false;
    // One that can't be read is left for a later try.
    if (project_exists(*designer_db(state, owner.name), site_id).value_or(true)) return false;
    TRY(finish_removal(state, owner.name, site_id));
    return true;
}

Result<void> unpublish_site(AppState& state, std::string_view site_id) {
    const auto owner = TRY(site_owner(state, site_id));
    if (!owner) return {};
    const auto named = TRY(project_summary(*designer_db(state, owner->name), site_id)).publish;
    return clear_addresses(state, owner->name, site_id, named);
}

void add_removal_routes(Router& routes) {
    routes.slow().del("/api/projects/{id}/publish", delete_project_publish);
    routes.slow().del("/api/projects/{id}", delete_project);
}

}  // namespace quenro::projects
