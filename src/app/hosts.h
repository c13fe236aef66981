#pragma once

// Which host names are the server's own, and which show a published site.

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"

namespace quenro {

// The form in which hosts are stored and compared: "WWW.Example.com.:8080" gives "example.com".
// Empty for a text that isn't a host with an optional port.
std::string normal_host(std::string_view host);

// The address ("owner/name") that a custom domain or a subdomain "name-owner.BASE" stands for, whether or not
// anything is published there. It touches no database, so event threads call it.
std::optional<std::string> address_at_host(const AppState& state, std::string_view host);

// Without QUENRO_PUBLIC_URL only requests tell the server its own name, and anyone but an admin may be lying.
// So it remembers each host at which an admin signs in. A failure is logged.
void remember_admin_host(AppState& state, std::string_view host);
// Whether that is how the server knows this normalised domain for its own.
bool is_admin_host(AppState& state, std::string_view domain);

// Brings the front door up to date. Call it after each change of the `domains` table; a failure is logged.
void load_domains(AppState& state);

}  // namespace quenro
