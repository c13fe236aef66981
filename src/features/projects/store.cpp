#include <optional>
#include <utility>

#include <fmt/format.h>

#include "app/access.h"
#include "app/data_folder.h"
#include "app/names.h"
#include "app/request_body.h"
#include "app/server_config.h"
#include "app/sites.h"
#include "db/projects.h"
#include "features/projects/document.h"
#include "features/projects/projects.h"
#include "features/projects/removal.h"
#include "site/endpoints.h"
#include "site/parse.h"
#include "site/site_json.h"

namespace quenro::projects {
namespace {

bool is_live(const AppState& state, std::string_view address) {
    const auto folder = site_dir(state.settings, address);
    return address.contains('/') && folder && is_file(*folder / "index.html");
}

Reply get_projects(AppState& state, const Request& request) {
    const auto user = TRY(current_user(state, request.headers));
    if (!user) return error_reply(401, "Sign in to see your projects.");

    const auto db = designer_db(state, user->name);
    const auto reading = "couldn't read your projects";
    auto projects = TRY(with_context(reading, list_projects(*db, user->id)));
    for (auto& project : projects) project.set("live", is_live(state, project["publish"].string_or()));

    const auto unless_admin = [&](int64_t limit) { return user->admin ? json::Value() : json::Value(limit); };
    return json_reply(json::Object{{"projects", std::move(projects)},
                                   {"count", TRY(with_context(reading, count_owned_sites(state.core_db, user->id)))},
                                   {"max", unless_admin(TRY(with_context(reading, max_projects_for(state, user->id))))},
                                   {"bytes", TRY(with_context(reading, other_projects_bytes(*db, user->id, "")))},
                                   {"quota", unless_admin(state.settings.user_bytes)}});
}

Reply get_project(AppState& state, const Request& request) {
    const auto& id = request.path_text("id");
    TRY(require_site_editor(state, request.headers, id));

    auto body = TRY(with_context("couldn't read the project", project_body(*site_db(state, id), id)));
    if (!body) return error_reply(404, "no such project");
    return content_response(200, "application/json", std::move(*body));
}

// The id is the user's already, or it is free and the user may have one more.
Checked<> check_may_save(AppState& state, const User& user, std::string_view id) {
    const auto reading = "couldn't read your projects";
    if (const auto owner = TRY(with_context(reading, site_owner(state, id)))) {
        if (owner->id != user.id) return error_reply(403, "That project isn't yours.");
        return {};
    }

    const auto count = TRY(with_context(reading, count_owned_sites(state.core_db, user.id)));
    if (user.admin || count < TRY(with_context(reading, max_projects_for(state, user.id)))) return {};
    return error_reply(
        403, fmt::format("You have {} projects, the most an account has here; delete one to keep another.", count));
}

// The tables and the address have routes of their own, so the editor's copy of them may be out of date.
void keep_stored_parts(const Site& stored, Site& sent) {
    sent.collections = stored.collections;
    sent.currency = stored.currency;
    if (!stored.publish.empty()) sent.publish = stored.publish;
    for (const auto& [name, picture] : stored.assets) {
        if (name.starts_with(item_picture_prefix)) sent.assets[name] = picture;
    }
}

// A document copied from another project, as a duplicate or a file from a colleague, names that project's forms. Its
// pages must reach this one's, so such an address gives way to the one stored, or to the next publish's.
void keep_own_forms_url(std::string_view id, std::string_view stored, Site& sent) {
    if (sent.forms_url.empty() || is_forms_url_of(sent.forms_url, id)) return;
    sent.forms_url = is_forms_url_of(stored, id) ? std::string(stored) : "";
}

Reply put_project(AppState& state, const Request& request) {
    const auto user = TRY(current_user(state, request.headers));
    if (!user) return error_reply(401, "Sign in to save projects.");
    const auto& id = request.path_text("id");
    if (!valid_id(id)) return error_reply(400, "a project id of letters and digits");

    const auto lock = state.designers.lock(user->name);
    // The account may have been removed while this waited.
    TRY(require_user(state, request.headers));
    TRY(check_may_save(state, *user, id));

    TRY(claim_memory_for_json(request));
    // A project that can't be read isn't taken for a new one: that would drop its address, tables and currency.
    const auto stored = TRY(load_site(state, id)).transform(without_pages);
    if (!stored) TRY(saved(finish_cut_delete(state, *user, id)));
    auto site = TRY(read_sent_site(request.body));
    if (stored) keep_stored_parts(*stored, site);
    keep_own_forms_url(id, stored ? stored->forms_url : "", site);
    TRY(or_reply(413, check_site_limits(site), "Not saved: "));

    const auto body = write_site_json(site);
    TRY(check_storage(state, *user, id, body));
    const auto stock = stock_change(state, id, stored ? &*stored : nullptr, site);
    const bool added_version = TRY(saved(store_project(state, {.site = id,
                                                               .owner_id = user->id,
                                                               .saver_id = user->id,
                                                               .name = site.name,
                                                               .body = body,
                                                               .replaces_items = true,
                                                               .with_body = stock})));

    // Also for an unchanged document: saving again is how a failure here, or a crash, is made good.
    update_items(state, id, site);
    return json_reply(json::Object{{"ok", true}, {"version", added_version}});
}

}  // namespace

void add_store_routes(Router& routes) {
    routes.slow().get("/api/projects", get_projects);
    routes.slow().get("/api/projects/{id}", get_project);
    routes.slow().put("/api/projects/{id}", put_project);
}

}  // namespace quenro::projects
