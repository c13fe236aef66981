#include "features/projects/removal.h"

#include <string>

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

Result<void> clear_address(AppState& state, std::string_view address) {
    TRY(remove_site_folder(state, address));
    return remove_domains(state, address);
}

Reply delete_project_publish(AppState& state, const Request& request) {
    const auto& id = request.path_text("id");
    const auto [user, lock] = TRY(lock_own_project(state, request.headers, id));

    TRY(take_off_line(state, id));

    if (auto site = load_site(state, id)) {
        site->publish = std::string(last_part(site->publish));
        TRY(saved(store_site(state, user, id, *site)));
    }
    return ok_reply();
}

// All or nothing, so that no orders or messages are left for whoever takes the id next.
Checked<> delete_stored_rows(DesignerDb& db, std::string_view id, const User& owner) {
    return db.transaction([&]() -> Checked<> {
        if (!TRY(delete_project_row(db, id, owner.id))) return error_reply(403, "Only its owner can delete it.");
        TRY(delete_site_rows(db, id));
        return {};
    });
}

Reply delete_project(AppState& state, const Request& request) {
    const auto& id = request.path_text("id");
    const auto [user, lock] = TRY(lock_own_project(state, request.headers, id));

    TRY(take_off_line(state, id));

    // It is found by way of the owner's row, which is about to go.
    const auto chat_folder = site_chat_dir(state, id);
    TRY(delete_stored_rows(*designer_db(state, user.name), id, user));
    TRY(delete_site_owner(state.core_db, id));
    TRY(in_context("couldn't remove the chat's pictures", remove_path(chat_folder)));
    return ok_reply();
}

}  // namespace

Result<void> unpublish_site(AppState& state, std::string_view site_id) {
    const auto owner = site_owner(state, site_id);
    if (!owner) return {};

    // A document can name any address, so only a marker or the owner's own name gives a right to one.
    const auto named = project_summary(*designer_db(state, owner->name), site_id).publish;
    if (is_published_at(state, site_id, named)) {
        TRY(clear_address(state, named));
    } else if (is_address_of(owner->name, named) && !read_site_marker(state, named)) {
        TRY(remove_domains(state, named));
    }

    for (const auto& address : marked_addresses(state, owner->name, site_id)) TRY(clear_address(state, address));
    return {};
}

Checked<> take_off_line(AppState& state, std::string_view site_id) {
    if (is_front_page(state, site_id)) {
        return error_reply(
            409, "This site is the server's front page: choose another front page (on the Designers page) first.");
    }
    return or_reply(500, unpublish_site(state, site_id), "couldn't take the site off line: ");
}

void add_removal_routes(Router& routes) {
    routes.slow().del("/api/projects/{id}/publish", delete_project_publish);
    routes.slow().del("/api/projects/{id}", delete_project);
}

}  // namespace quenro::projects
