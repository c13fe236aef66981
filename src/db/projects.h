#pragma once

// A designer's `projects` and `versions`, and the core's `sites`, which says whose database holds a project.
//
// Beside each body a project keeps its summary, what the list of projects shows of it, so that listing reads no body.
// Whatever writes a body writes its summary too.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db.h"
#include "json/value.h"

namespace quenro {

// Does nothing when the site has an owner already.
DbResult<> insert_site_owner(CoreDb& db, std::string_view site, int64_t user_id);
DbResult<> delete_site_owner(CoreDb& db, std::string_view site);
DbResult<int64_t> count_owned_sites(CoreDb& db, int64_t user_id);
DbResult<std::vector<std::string>> owned_sites(CoreDb& db, int64_t user_id);

// What the list of projects shows of a document.
struct ProjectSummary {
    int64_t pages = 0;      // the elements of its `pages` array
    std::string publish;    // its address, or a name kept for one, or empty
    json::Value share;      // its share picture as it stands, null without one
    bool has_shop = false;  // whether the text holds a node that carries a cart
    std::string forms_url;  // where its published pages send their forms, and so reach the server, or empty

    friend bool operator==(const ProjectSummary&, const ProjectSummary&) = default;
};

// Steps over the pages and pictures without building them. A text that can't be read gives an empty summary.
ProjectSummary summarize_project(std::string_view body);

// Gives the projects of a database from before summaries theirs, and whatever else the tables lack, and takes away
// the versions that a crash left ahead of their bodies. Opening a designer's database does this, so it reads every body
// that has no summary yet.
DbResult<> bring_projects_up_to_date(DesignerDb& db);
// What that brings a database to, beyond its schema, as a text that changes with each of its steps.
std::string projects_upgrade_steps();
// For bodies that were changed in place: reads them all.
DbResult<> summarize_projects_again(DesignerDb& db);

DbResult<bool> owns_project(DesignerDb& db, std::string_view site, int64_t user_id);
// The name in its document, without reading that. Nothing when there is no such project.
DbResult<std::optional<std::string>> project_name(DesignerDb& db, std::string_view site);
DbResult<std::optional<std::string>> project_body(DesignerDb& db, std::string_view site);
// The stored summary, without reading the body; an empty one when there is no such project.
DbResult<ProjectSummary> project_summary(DesignerDb& db, std::string_view site);
// Where it is published: empty when it isn't, or when there is no such project.
DbResult<std::string> project_address(DesignerDb& db, std::string_view site);
// Oldest save first.
DbResult<std::vector<std::string>> project_ids(DesignerDb& db, int64_t user_id);
// Oldest save first: `id`, `name`, `body` and `saved`.
DbResult<json::Array> projects_with_bodies(DesignerDb& db, int64_t user_id);
// Newest save first: `id`, `name`, `saved`, `size`, `owner`, `mine`, `new_entries`, `new_orders`, and the summary as
// `pages`, `publish`, `share` and `shop`. It reads no body that has its summary.
DbResult<json::Array> list_projects(DesignerDb& db, int64_t user_id);
// The bytes of the account's projects, leaving out `site`.
DbResult<int64_t> other_projects_bytes(DesignerDb& db, int64_t user_id, std::string_view site);

// Newest first: `id`, `saved`, `size` and `by`.
DbResult<json::Array> list_versions(DesignerDb& db, std::string_view site);
DbResult<std::optional<std::string>> version_body(DesignerDb& db, std::string_view site, int64_t version);

struct ProjectSave {
    std::string_view site;
    int64_t owner_id = 0;
    int64_t saver_id = 0;
    std::string_view name;
    std::string_view body;
    // Whether the caller replaces the site's items next: until it has, they are marked as lagging the document.
    bool replaces_items = false;
    // What else changes with the body, in the transaction that stores it, so that a crash leaves both or neither.
    std::function<DbResult<>()> with_body{};
};

// Whether the site's project is there. A visitor's write asks it within its own transaction: a project that is deleted
// takes the rows of its site with it, and its id may be taken by a new one, which must not find among its own a write
// that was on its way.
DbResult<bool> project_exists(DesignerDb& db, std::string_view site);

// Stores the project with its summary and, unless the newest version has this body, adds a version; tells whether it
// did. The version of a large body, for a project that exists already, is written in a transaction before the body's,
// so that neither holds up the designer's other writes for two copies of it; a failure or a crash between takes it
// away again, and the project is as it was.
// The newest 60 versions are kept, and the last one of each of the past 90 days.
DbResult<bool> save_project(DesignerDb& db, const ProjectSave& save);

// Tells whether the account had such a project. Its versions go with it.
DbResult<bool> delete_project_row(DesignerDb& db, std::string_view site, int64_t user_id);
// All else that the database holds for a site: what visitors left, the shop and the chat. It goes a thousand rows at a
// time, so that the visitors' writes go in between, and returns once all is gone for good. A failure or a crash leaves
// the rest: call it again.
DbResult<> delete_site_rows(DesignerDb& db, std::string_view site);

}  // namespace quenro
