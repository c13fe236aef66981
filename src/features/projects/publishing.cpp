#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/access.h"
#include "app/client.h"
#include "app/names.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "base/log.h"
#include "base/text.h"
#include "db/domains.h"
#include "db/projects.h"
#include "db/users.h"
#include "features/projects/address.h"
#include "features/projects/document.h"
#include "features/projects/projects.h"
#include "features/projects/removal.h"
#include "features/projects/site_folder.h"
#include "json/reader.h"
#include "site/endpoints.h"

namespace quenro::projects {
namespace {

// The disk's failure may name a path of the server's, so it goes to the log alone; a limit's says what to change.
Result<void, WriteFailure> write_site_or_log(AppState& state, std::string_view site_id, Site& site,
                                             std::string_view address, std::string_view origin = {}) {
    auto written = write_site(state, site_id, site, address, origin);
    if (written) return {};
    auto& failure = written.error();
    if (failure.cause == Cause::Limit) {
        failure.message =
            fmt::format("Not published: {}{}", failure.message, failure.message.ends_with('.') ? "" : ".");
    }
    if (failure.cause == Cause::Disk)
        log_failure("couldn't write {}: {}", address, std::exchange(failure.message, "couldn't write the site"));
    return written;
}

Response publication_reply(const Publication& published) {
    return json_reply(
        json::Object{{"domains", published.domains}, {"name", published.address}, {"url", published.url}});
}

// The body names a project, or is a whole document, whose forms address ends in the project's id.
Checked<std::string> project_to_publish(std::string_view body) {
    if (const auto sent = json::parse(lossy_utf8(body), most_body_values); sent && (*sent)["project"].is_string()) {
        return (*sent)["project"].string_or();
    }
    const auto site = TRY(read_sent_site(body));
    return std::string(last_part(site.forms_url));
}

// Whether a site's pages, as its project records them, call another server than the one that QUENRO_PUBLIC_URL names
// now, or another project, as a copy published by an earlier version may.
bool calls_elsewhere(const Settings& settings, std::string_view site_id, std::string_view forms_url) {
    return !is_forms_url_of(forms_url, site_id) || server_address(forms_url) != settings.public_url;
}

// Tells whether the site was published again.
bool bring_to_this_server(AppState& state, const User& owner, std::string_view site_id) {
    const auto lock = state.designers.lock(owner.name);
    // One that can't be read is left for a later start.
    const auto summary = project_summary(*designer_db(state, owner.name), site_id).value_or(ProjectSummary{});
    if (!is_address_of(owner.name, summary.publish) || !is_published_at(state, site_id, summary.publish) ||
        !calls_elsewhere(state.settings, site_id, summary.forms_url)) {
        return false;
    }
    return publish_project(state, owner, site_id).has_value();
}

Reply post_publish(AppState& state, const Request& request) {
    const auto user = TRY(current_user(state, request.headers));
    if (!user) return error_reply(401, "Sign in to publish.");
    TRY(claim_memory_for_json(request));
    const auto id = TRY(project_to_publish(request.body));

    const auto lock = state.designers.lock(user->name);
    if (!valid_id(id) ||
        !TRY(with_context("couldn't read your projects", owns_project(*site_db(state, id), id, user->id)))) {
        return error_reply(403, "Save the project first (it publishes under its own name).");
    }
    return publication_reply(TRY(publish_project(state, *user, id, requested_origin(request.headers))));
}

// Writes the site where `choose_address` says, then stores where that is.
Checked<Publication> publish_document(AppState& state, const User& owner, std::string_view site_id, Site& site,
                                      std::string_view origin) {
    const auto address = choose_address(state, owner.name, site_id, site);
    const bool was_there = is_published_at(state, site_id, address);
    const auto before = std::pair(site.publish, site.forms_url);
    if (const auto written = write_site_or_log(state, site_id, site, address, origin); !written) {
        return error_reply(written.error().cause == Cause::Limit ? 413 : 500, written.error().message);
    }

    // The document keeps where it is served, as the shop's payments and mails and its owner's exports read it there.
    if (std::pair(site.publish, site.forms_url) != before) {
        const auto stored = store_site(state, owner, site_id, site);
        // The designer is told that it failed, so it mustn't stay on line unknown to the project.
        if (!stored && !was_there) TRY(remove_site_folder(state, address));
        TRY(stored);
    }
    return Publication{
        .address = address, .url = "sites/" + address + "/", .domains = site_domains(state.core_db, address)};
}

// The site goes on line at its new address, the document says so, and only then does the old address go: a crash at
// any step leaves the site where its document says, once the next start has taken away what it left elsewhere.
Reply post_project_address(AppState& state, const Request& request) {
    const auto body = TRY(json_body(request));
    const auto& id = request.path_text("id");
    const auto [user, lock] = TRY(lock_own_project(state, request.headers, id));

    const auto name = to_lower(trim(body["slug"].string_or()));
    if (!valid_id(name) || is_reserved_name(name)) {
        return error_reply(400,
                           "Small letters, digits and dashes, please (it becomes part of the address; "
                           R"("app", "index", "images" and "qel3d" are taken).)");
    }

    auto site = TRY(require_site(state, id));
    TRY(refuse_front_page(state, id));
    const auto old_address = std::exchange(site.publish, name);
    if (old_address.empty()) {
        TRY(store_site(state, user, id, site));
        return ok_reply();
    }

    auto published = TRY(publish_document(state, user, id, site, requested_origin(request.headers)));
    TRY(or_reply(500, clear_addresses(state, user.name, id, old_address, published.address),
                 "couldn't take the site off line: "));
    published.domains = site_domains(state.core_db, published.address);
    return publication_reply(published);
}

}  // namespace

Checked<Publication> publish_project(AppState& state, const User& owner, std::string_view site_id,
                                     std::string_view origin) {
    auto site = TRY(load_site(state, site_id));
    if (!site) return error_reply(404, "Save the project first.");
    return publish_document(state, owner, site_id, *site, origin);
}

DbResult<bool> is_published(AppState& state, std::string_view site_id) {
    const auto owner = TRY(site_owner(state, site_id));
    return owner && !marked_addresses(state, owner->name, site_id).empty();
}

void bring_sites_to_this_server(AppState& state) {
    // Without that setting the server can't tell at which of its addresses visitors reach it.
    if (state.settings.given_public_url.empty()) return;
    size_t moved = 0;
    for (const auto& user : all_users(state.core_db)) {
        const auto ids = project_ids(*designer_db(state, user.name), user.id).value_or(std::vector<std::string>());
        for (const auto& id : ids) moved += bring_to_this_server(state, user, id) ? 1 : 0;
    }
    if (moved > 0) log_info("published {} site(s) again, as their pages called another server or project", moved);
}

Result<void> rewrite_site_at(AppState& state, std::string_view address) {
    const auto site_id = read_site_marker(state, address);
    const auto owner = site_id ? TRY(site_owner(state, *site_id)) : std::nullopt;
    if (!site_id || !owner) return {};

    const auto lock = state.designers.lock(owner->name);
    auto site = TRY(load_site(state, *site_id));
    // It may have moved or gone while this waited.
    if (!site || !is_published_at(state, *site_id, address)) return {};
    TRY(write_site_or_log(state, *site_id, *site, address));
    return {};
}

void add_publish_routes(Router& routes) {
    routes.slow().post("/api/publish", post_publish);
    routes.slow().post("/api/projects/{id}/address", post_project_address);
}

}  // namespace quenro::projects
