#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An IP address here is an IPv4 or IPv6 literal, the latter with or without brackets. An IPv4 address in IPv6 form
// ("::ffff:10.0.0.1") counts as the IPv4 address. Names are never looked up: "localhost" is no IP address.

namespace quenro {

bool is_ip_address(std::string_view text);
// 127.0.0.0/8 and ::1.
bool is_loopback_address(std::string_view text);
// 10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16, fc00::/7 and the link-local ranges. Loopback isn't among them.
bool is_private_address(std::string_view text);

// The client that an address stands for, as the limits count clients: this machine for every loopback address, an
// IPv4 address (also in its IPv6 form) for itself, and an IPv6 address for its /64, the network that one home, phone or
// cloud machine is given. A port and brackets are left out ("[2001:db8:1:2::9]:80" gives "2001:db8:1:2::/64"); text
// that is no IP address stands for itself.
// In host mode the server's own networks are its household's, where each device is a client of its own, by its own
// address.
std::string client_network(std::string_view address);

// The IPv6 addresses of the networks whose devices `client_network` is to tell apart from now on; none turns that off.
// Call it before the server serves.
void count_own_networks_by_address(const std::vector<std::string>& own_addresses);
// This machine's IPv6 addresses, but for loopback.
std::vector<std::string> own_ipv6_addresses();

// "::1" for "[::1]"; any other host as it is.
std::string_view without_brackets(std::string_view host);

// This machine's IPv4 address on its local network; nothing when it has no route out. No packet is sent.
std::optional<std::string> lan_address();

// Whether a listen address's host, without brackets, stands for every address of the machine: "0.0.0.0", "::" or "".
bool is_every_address(std::string_view host);

struct HostAndPort {
    std::string host;  // An IPv6 address keeps its brackets.
    std::optional<uint16_t> port;
};

// Takes apart a `host` header or a listen address: "example.com", "example.com:8080", "[::1]:80".
// Nothing when the host is empty or the port isn't one.
std::optional<HostAndPort> split_host_and_port(std::string_view text);

}  // namespace quenro
