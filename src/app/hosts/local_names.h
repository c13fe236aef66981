#pragma once

// Names that no site may take because they don't lead to it on the internet: the browsers of this computer and of its
// local network resolve them on their own, to this machine or to their neighbours.

#include <string_view>

namespace quenro {

// Whether only this computer or its local network knows the normalised domain: `localhost` and all below it, the
// suffixes that home and office networks serve themselves (".local", ".lan", ".home.arpa", ".internal" and the like),
// and the names that common home routers give themselves and their network (".fritz.box").
bool is_local_name(std::string_view domain);

// Whether the normalised domain is a name of this machine: its host name, that name with ".local", or a name that the
// hosts file gives a loopback address.
bool is_machines_name(std::string_view domain);

// Whether, for a server of the household, the normalised domain names this machine or a device of its network: a name
// that this machine resolves, by its hosts file or its network's name server, to one of its own addresses, a loopback
// or a private one; or the machine's name under a suffix that a home router may answer for itself alone: one of no
// top-level domain ("vm.station"), the search domain that the network gave this machine, or a provider's known
// suffix for homes ("vm.attlocal.net"). The machine's name under a domain of the internet ("vm.example.com") is none
// of these unless it resolves so. It may wait for the name server.
bool names_a_device_of_this_network(std::string_view domain);

// Whether the IP address is one of this machine's: loopback, or that of one of its network interfaces.
bool is_own_address(std::string_view address);

// Whether the text of a resolver's configuration names the normalised suffix as a search domain: "search lan".
bool is_search_domain(std::string_view resolver, std::string_view suffix);

// Whether the text of a hosts file gives the normalised domain a loopback address: "127.0.1.1 vm.example.org vm".
bool gives_loopback_address(std::string_view hosts, std::string_view domain);

}  // namespace quenro
