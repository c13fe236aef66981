#pragma once

// Projects and their published sites: the routes, and what the server and other features ask of them.
//
// All of this reads whole documents or writes folders, so it belongs on the slow pool. The functions come in two
// kinds, by who takes the owner's lock (`Designers::lock`), which can't be taken twice.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/router.h"
#include "db/db.h"
#include "db/users.h"
#include "site/site.h"

namespace quenro::projects {

void add_store_routes(Router& routes);
void add_version_routes(Router& routes);
void add_example_routes(Router& routes);
void add_table_routes(Router& routes);
void add_publish_routes(Router& routes);
void add_removal_routes(Router& routes);

// Frees the pages and the layout, which take most of a document's memory, so that a second one fits beside the rest.
Site without_pages(Site site);

// The caller holds the owner's lock for these.

struct Publication {
    std::string address;  // "owner/name"
    std::string url;      // relative to the server's root
    std::vector<std::string> domains;
};

// Publishes the stored project, at the address it has or else at a free one, and records in it the address and
// where its pages reach this server (`write_site` says which; `origin` is the publishing request's).
// Success outlasts a crash, and a site that can't be written (500) leaves the old one in place.
Checked<Publication> publish_project(AppState& state, const User& owner, std::string_view site_id,
                                     std::string_view origin = {});

// Whether visitors can open the project's site on this server, whatever its document says.
DbResult<bool> is_published(AppState& state, std::string_view site_id);

// Removes the project's published folder and custom domains, but never another project's. The document keeps its
// `publish`, so unless the caller changes or deletes it, the next start brings the site back.
Result<void> unpublish_site(AppState& state, std::string_view site_id);

// What storing `after` in place of `before` (null for a new project) does to the live stock, as the save's `with_body`:
// then a crash leaves the tables with the stock that goes with them. Each count that differs from `before` becomes the
// live count, as does each that has none. A failure is logged, since the save stands. Both sites outlive the save.
std::function<DbResult<>()> stock_change(AppState& state, std::string_view site_id, const Site* before,
                                         const Site& after);

// Call it after storing a document. It brings prices and search into line, also where an earlier call fell short.
// A failure is logged, since the save stands.
void update_items(AppState& state, std::string_view site_id, const Site& after);

// These take the owners' locks themselves.

// Copies the tables of the owner's projects again where a crash came between storing a document and copying them.
void restore_lagging_items(AppState& state, const User& owner);
// Does that for every owner, and makes whole the search indexes that a crash left short. It is for after the server
// has begun to serve, and ends early when the server stops: meanwhile orders see the items of the documents stored
// before, and searches heal their own site's index.
void make_items_whole(AppState& state);

// Writes the site at "owner/name" again from its project, as when it becomes the front page or stops being it.
// An address where nothing is published is no failure.
Result<void> rewrite_site_at(AppState& state, std::string_view address);

// Writes again each published site whose folder has lost its marker, and logs what it did.
void restore_missing_sites(AppState& state);
// The same for the owners whose sites the core lists but no folder shows, which is found without opening their
// databases: what visitors miss most, put right within moments of the start at any number of accounts.
void restore_missing_sites_first(AppState& state);

// When QUENRO_PUBLIC_URL is set, publishes again each site whose pages call another server or another project, and
// logs what it did. Set later, the setting so reaches the sites published before.
void bring_sites_to_this_server(AppState& state);

// Puts this program's site script into the pages that an older one published. It ends early when the server stops.
void refresh_site_scripts(AppState& state);

// Removes the temporary files and folders that a crash left among the sites, and finishes or takes back the chat
// pictures that it left hidden. Only before the server serves.
void sweep_unfinished_sites(AppState& state);

}  // namespace quenro::projects
