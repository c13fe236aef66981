#include "net/address.h"

#include <algorithm>
#include <array>
#include <span>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "base/descriptor.h"
#include "base/number.h"
#include "base/text.h"

namespace quenro {
namespace {

// An IPv6 address as one number. IPv4 addresses take their mapped form, ::ffff:0:0/96.
using Bits = unsigned __int128;

// Every request asks whether its peer lies in some of these, so they are parsed once.
struct Network {
    Bits address = 0;
    int host_bits = 0;
};

// Every request's peer is asked about, and most peers are IPv4: their text fits on the stack, and needs no mapping.
std::optional<Bits> parse_ipv4_address(std::string_view text) {
    std::array<char, INET_ADDRSTRLEN> literal{};
    if (text.size() >= literal.size()) return std::nullopt;
    std::ranges::copy(text, literal.begin());
    in_addr address{};
    if (::inet_pton(AF_INET, literal.data(), &address) != 1) return std::nullopt;
    return Bits{0xFFFF} << 32U | ntohl(address.s_addr);
}

std::optional<Bits> parse_address(std::string_view text) {
    if (text.contains('\0') || (!text.contains(':') && !text.contains('.'))) return std::nullopt;
    if (!text.contains(':')) return parse_ipv4_address(text);
    const auto literal = std::string(without_brackets(text));
    in6_addr address{};
    if (::inet_pton(AF_INET6, literal.c_str(), &address) != 1) return std::nullopt;

    Bits bits = 0;
    for (const auto byte : address.s6_addr) bits = (bits << 8) | byte;
    return bits;
}

Network network(std::string_view address, int prefix_length) {
    return {.address = parse_address(address).value(), .host_bits = (address.contains(':') ? 128 : 32) - prefix_length};
}

bool lies_in(std::string_view text, std::span<const Network> networks) {
    const auto address = parse_address(text);
    return address && std::ranges::any_of(networks, [&](const Network& network) {
               return *address >> network.host_bits == network.address >> network.host_bits;
           });
}

}  // namespace

bool is_ip_address(std::string_view text) {
    return parse_address(text).has_value();
}

bool is_loopback_address(std::string_view text) {
    static const std::array networks{network("127.0.0.0", 8), network("::1", 128)};
    return lies_in(text, networks);
}

bool is_private_address(std::string_view text) {
    static const std::array networks{network("10.0.0.0", 8),     network("172.16.0.0", 12), network("192.168.0.0", 16),
                                     network("169.254.0.0", 16), network("fc00::", 7),      network("fe80::", 10)};
    return lies_in(text, networks);
}

std::string_view without_brackets(std::string_view host) {
    return host.starts_with('[') && host.ends_with(']') ? host.substr(1, host.size() - 2) : host;
}

std::optional<std::string> lan_address() {
    // Connecting a UDP socket only picks the route. The far address is one reserved for documentation.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(9)};
    ::inet_pton(AF_INET, "198.51.100.1", &address.sin_addr);
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;

    const Descriptor probe(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (::connect(probe.number(), generic, size) != 0 || ::getsockname(probe.number(), generic, &size) != 0) {
        return std::nullopt;
    }
    std::array<char, INET_ADDRSTRLEN> text{};
    return ::inet_ntop(AF_INET, &address.sin_addr, text.data(), text.size());
}

std::optional<HostAndPort> split_host_and_port(std::string_view text) {
    const auto host = text.starts_with('[') ? text.substr(0, text.find(']') + 1) : before_any(text, ":");
    if (host.empty()) return std::nullopt;
    if (host == text) return HostAndPort{.host = std::string(host)};

    const auto port = parse_integer<uint16_t>(strip_prefix(text.substr(host.size()), ":").value_or(""));
    if (!port) return std::nullopt;
    return HostAndPort{.host = std::string(host), .port = port};
}

}  // namespace quenro
