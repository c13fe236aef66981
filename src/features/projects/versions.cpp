/*
 * Serves a project's saved versions, as a list or one body at a time, to those who may edit the
 * site. Both handlers check that right before they read from the site's database, and a body is
 * passed on without being parsed here.
 */
#include <utility>

#include "app/access.h"
#include "app/sites.h"
#include "features/projects/projects.h"

namespace quenro::projects {
namespace {

Reply get_project_versions(AppState& state, const Request& request) {
    const auto& id = request.path_text("id");
    TRY(require_site_editor(state, request.headers, id));
    auto versions = TRY(with_context("couldn't read the versions", list_versions(*site_db(state, id), id)));
    return json_reply(json::Object{{"versions", std::move(versions)}});
}

Reply get_project_version(AppState& state, const Request& request) {
    const auto& id = request.path_text("id");
    const auto version = TRY(request.path_integer("v"));
    TRY(require_site_editor(state, request.headers, id));

    auto body = TRY(with_context("couldn't read the version", version_body(*site_db(state, id), id, version)));
    // A failed read has already returned its own error above, so this 404 means that the read
    // worked and found nothing.
    if (!body) return error_reply(404, "no such version");
    return content_response(200, "application/json", std::move(*body));
}

}  // namespace

void add_version_routes(Router& routes) {
    routes.get("/api/projects/{id}/versions", get_project_versions);
    routes.slow().get("/api/projects/{id}/versions/{v}", get_project_version);
}

}  // namespace quenro::projects
