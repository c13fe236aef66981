#pragma once

// Which host names are the server's own, and which show a published site.

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "net/headers.h"

namespace quenro {

// The form in which hosts are stored and compared: "WWW.Example.com.:8080" gives "example.com".
// Empty for a text that isn't a host with an optional port.
std::string normal_host(std::string_view host);

// The address ("owner/name") that a custom domain or a subdomain "name-owner.BASE" stands for, whether or not
// anything is published there. It touches no database, so event threads call it.
std::optional<std::string> address_at_host(const AppState& state, std::string_view host);

// Whether a site on this normalised domain would take the place of the editor, or of another designer's site: the
// base domain of the subdomains and all below it, the server's public host, a host at which an admin signed in, the
// machine's own names (`is_machines_name`), and the host that the request itself names.
bool is_servers_own(AppState& state, const Headers& headers, std::string_view domain);

// Without QUENRO_PUBLIC_URL, or in host mode, only requests tell the server its own names, and anyone but an admin may
// be lying. So it remembers each host at which an admin signs in or is made. A failure is logged.
void remember_admin_host(AppState& state, std::string_view host);

// Brings the front door up to date. Call it after each change of the `domains` table; a failure is logged.
void load_domains(AppState& state);

}  // namespace quenro
