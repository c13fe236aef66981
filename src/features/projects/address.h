#pragma once

// A site's address is "owner/name". A document's `publish` holds it while the site is published, and the name alone
// while it is off line.

#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "site/site.h"

namespace quenro::projects {

// The part of its sites' addresses that stands for an account.
std::string owner_part(std::string_view account_name);

// Whether the address is well formed and lies among that account's sites.
bool is_address_of(std::string_view account_name, std::string_view address);

// What follows the last "/", or all of it.
std::string_view last_part(std::string_view address);

// A name that the server or a site's own folders use.
bool is_reserved_name(std::string_view name);

// Where the project is published, or else a free address made from its kept name, its title or its id.
std::string choose_address(const AppState& state, std::string_view account_name, std::string_view site_id,
                           const Site& site);

// The account's addresses whose markers name the project. A crash or a sync can leave one that its document doesn't.
std::vector<std::string> marked_addresses(const AppState& state, std::string_view account_name,
                                          std::string_view site_id);

}  // namespace quenro::projects
