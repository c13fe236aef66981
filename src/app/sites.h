#pragma once

// From a site's id or an account to what is stored for it. A database handle is never null, unless it says so.
// A look-up that fails is never taken for finding nothing: it fails, or the database it gives fails every statement.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "db/projects.h"
#include "site/site.h"

namespace quenro {

// Nothing when nobody owns the site.
DbResult<std::optional<SiteOwner>> site_owner(AppState& state, std::string_view site);

std::shared_ptr<DesignerDb> designer_db(AppState& state, std::string_view name);
// These two give `no_owner_db` when there is no such account, or no owner; when that can't be looked up, a database
// that fails every statement with the reason.
std::shared_ptr<DesignerDb> user_db(AppState& state, int64_t user_id);
std::shared_ptr<DesignerDb> site_db(AppState& state, std::string_view site);
// Null when nobody owns the site, for a route that has to tell.
DbResult<std::shared_ptr<DesignerDb>> owned_site_db(AppState& state, std::string_view site);

// `site` has passed `valid_id`.
DbResult<Path> site_chat_dir(AppState& state, std::string_view site);

// Nothing when there is no such project, or its stored document can't be read as a site, which is logged; a failure
// when the database can't be read. This parses the whole document, pictures and all: a route that visitors call often
// should pick what it needs out of the text instead.
DbResult<std::optional<Site>> load_site(AppState& state, std::string_view site);

// Saves into the owner's database and tells whether a version was added. A new site goes to `save.owner_id`, and stays
// free when saving fails; another account's site is refused. The caller holds the owner's lock.
DbResult<bool> store_project(AppState& state, const ProjectSave& save);

// The id of the project that is published at an "owner/name" address.
std::optional<std::string> read_site_marker(const AppState& state, std::string_view address);

// Whether the server shows this project as its front page.
DbResult<bool> is_front_page(AppState& state, std::string_view site);

}  // namespace quenro
