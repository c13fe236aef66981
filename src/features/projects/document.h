#pragma once

// The steps that the routes share on their way to and from a stored document.

#include <mutex>
#include <string_view>

#include "app/app_state.h"
#include "app/reply.h"
#include "db/users.h"
#include "net/headers.h"
#include "site/site.h"

namespace quenro::projects {

// How the names of the pictures in data tables begin. Only the tables' own routes change those.
inline constexpr std::string_view item_picture_prefix = "item-";

// The signed-in owner of a project, and that owner's lock.
struct LockedProject {
    User owner;
    std::unique_lock<std::mutex> lock;
};

// `require_site_editor` for a route that changes the project: it is the caller's for as long as the lock is held.
Checked<LockedProject> lock_own_project(AppState& state, const Headers& headers, std::string_view site_id);

// A request's body as a site, or 400.
Checked<Site> read_sent_site(std::string_view body);

// The stored document, or 404.
Checked<Site> require_site(AppState& state, std::string_view site_id);

// Whether a save that leaves an account above its quota is refused also when it makes the account take less.
enum class Quota { Strict, OnGrowth };

// 413 unless the account's projects, with `body` as this one's, fit in its quota. Admins have none.
Checked<> check_storage(AppState& state, const User& user, std::string_view site_id, std::string_view body,
                        Quota quota = Quota::Strict);

// Stores the site where only its address changed, which never takes the account above its quota unless it grows.
// Tells whether a version was added. The caller holds the owner's lock.
Checked<bool> store_site(AppState& state, const User& owner, std::string_view site_id, const Site& site);

}  // namespace quenro::projects
