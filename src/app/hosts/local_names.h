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

// Whether the text of a hosts file gives the normalised domain a loopback address: "127.0.1.1 vm.example.org vm".
bool gives_loopback_address(std::string_view hosts, std::string_view domain);

}  // namespace quenro
