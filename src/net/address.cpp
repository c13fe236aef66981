/*
 * Turns the text of IP addresses into 128-bit numbers, so that one shift and compare tests IPv4
 * and IPv6 ranges alike. The loopback and private checks rest on that, and so does the reduction
 * of a client's address to the text that stands for its network. That reduction also consults a
 * shared list of the host's own networks, which has to be stored before it can take effect.
 */
#include "net/address.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <ranges>
#include <span>

#include <arpa/inet.h>
#include <ifaddrs.h>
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
    // The longest IPv4 text has 15 characters and the array 16, so at least one zero remains to
    // end the string for `inet_pton`.
    if (text.size() >= literal.size()) return std::nullopt;
    std::ranges::copy(text, literal.begin());
    in_addr address{};
    if (::inet_pton(AF_INET, literal.data(), &address) != 1) return std::nullopt;
    return Bits{0xFFFF} << 32U | ntohl(address.s_addr);
}

std::optional<Bits> parse_address(std::string_view text) {
    // `inet_pton` stops at a zero byte, so without this test "::1" followed by a zero byte and
    // more text would pass for "::1".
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
    // The address must parse, or `value` throws. An IPv6 prefix length must be at least 1, as
    // shifting 128 bits by 128 is undefined. An IPv4 network keeps the mapped prefix above its
    // host bits, so plain IPv6 addresses can't match it.
    return {.address = parse_address(address).value(), .host_bits = (address.contains(':') ? 128 : 32) - prefix_length};
}

bool lies_in(std::string_view text, std::span<const Network> networks) {
    const auto address = parse_address(text);
    return address && std::ranges::any_of(networks, [&](const Network& network) {
               return *address >> network.host_bits == network.address >> network.host_bits;
           });
}

constexpr Bits mapped_ipv4_prefix = Bits{0xFFFF} << 32U;

bool is_mapped_ipv4(Bits address) {
    return address >> 32U == Bits{0xFFFF};
}

// "[2001:db8::1]:443" and "10.0.0.1:80" give the address alone; so does a zone ("fe80::1%eth0").
std::string_view address_alone(std::string_view text) {
    // A bare IPv6 address has at least two colons, so exactly one colon means an IPv4 address or a
    // name with a port.
    if (text.starts_with('['))
        text = before_any(text.substr(1), "]");
    else if (std::ranges::count(text, ':') == 1)
        text = before_any(text, ":");
    return before_any(text, "%");
}

std::string ipv6_text(Bits bits) {
    in6_addr address{};
    for (auto& byte : address.s6_addr | std::views::reverse) {
        byte = static_cast<uint8_t>(bits & 0xFFU);
        bits >>= 8U;
    }
    std::array<char, INET6_ADDRSTRLEN> text{};
    return ::inet_ntop(AF_INET6, &address, text.data(), text.size());
}

std::string ipv4_text(Bits bits) {
    in_addr address{.s_addr = htonl(static_cast<uint32_t>(bits))};
    std::array<char, INET_ADDRSTRLEN> text{};
    return ::inet_ntop(AF_INET, &address, text.data(), text.size());
}

constexpr auto ipv6_host_bits = 64U;

Bits network_of(Bits address) {
    return address >> ipv6_host_bits << ipv6_host_bits;
}

// Set before serving, read by every request.
std::atomic<std::shared_ptr<const std::vector<Bits>>> own_networks;

bool is_own_network(Bits network) {
    // This copy of the pointer keeps the list alive during the search, even if a new list is
    // stored meanwhile. It is null until a non-empty list is stored.
    const auto networks = own_networks.load(std::memory_order_acquire);
    return networks && std::ranges::find(*networks, network) != networks->end();
}

}  // namespace

std::string client_network(std::string_view text) {
    const auto alone = address_alone(text);
    const auto address = parse_address(alone);
    if (!address) return std::string(text);
    if (is_loopback_address(alone)) return "loopback";
    if (is_mapped_ipv4(*address)) return ipv4_text(*address ^ mapped_ipv4_prefix);
    const auto network = network_of(*address);
    // Addresses in one of the host's own /64 networks stay apart from each other. Elsewhere
    // 2001:db8:1:2::5 and 2001:db8:1:2::6 both give "2001:db8:1:2::/64".
    if (is_own_network(network)) return ipv6_text(*address);
    return ipv6_text(network) + "/64";
}

void count_own_networks_by_address(const std::vector<std::string>& own_addresses) {
    auto networks = std::make_shared<std::vector<Bits>>();
    for (const auto& text : own_addresses) {
        const auto address = parse_address(address_alone(text));
        if (address && !is_mapped_ipv4(*address) && !is_loopback_address(text)) {
            networks->push_back(network_of(*address));
        }
    }
    // Replaces the whole earlier list. The release order pairs with the acquiring load, so a
    // reader that sees the pointer also sees the filled vector.
    own_networks.store(networks->empty() ? nullptr : std::move(networks), std::memory_order_release);
}

std::vector<std::string> own_ipv6_addresses() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return {};
    std::vector<std::string> addresses;
    for (const auto* interface = interfaces; interface != nullptr; interface = interface->ifa_next) {
        // An interface entry may carry no address at all, so the null test has to come before the
        // family is read.
        if (interface->ifa_addr == nullptr || interface->ifa_addr->sa_family != AF_INET6) continue;
        const auto& address = reinterpret_cast<const sockaddr_in6*>(interface->ifa_addr)->sin6_addr;
        std::array<char, INET6_ADDRSTRLEN> text{};
        if (::inet_ntop(AF_INET6, &address, text.data(), text.size()) == nullptr) continue;
        if (!is_loopback_address(text.data())) addresses.emplace_back(text.data());
    }
    ::freeifaddrs(interfaces);
    return addresses;
}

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
    // No single character meets both conditions, so `size() - 2` can't wrap around; "[]" gives an
    // empty text.
    return host.starts_with('[') && host.ends_with(']') ? host.substr(1, host.size() - 2) : host;
}

std::optional<std::string> lan_address() {
    // Connecting a UDP socket only picks the route. The far address is one reserved for documentation.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(9)};
    ::inet_pton(AF_INET, "198.51.100.1", &address.sin_addr);
    // The same record serves twice: it holds the far address for `connect`, then `getsockname`
    // overwrites it with the local address of the chosen route.
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;

    const Descriptor probe(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (::connect(probe.number(), generic, size) != 0 || ::getsockname(probe.number(), generic, &size) != 0) {
        return std::nullopt;
    }
    std::array<char, INET_ADDRSTRLEN> text{};
    return ::inet_ntop(AF_INET, &address.sin_addr, text.data(), text.size());
}

bool is_every_address(std::string_view host) {
    return host.empty() || host == "0.0.0.0" || host == "::";
}

std::optional<HostAndPort> split_host_and_port(std::string_view text) {
    // The host keeps its brackets: "[::1]:443" gives "[::1]" and 443. Without a closing bracket
    // `find` gives `npos`, adding 1 wraps to 0, and the empty host is refused. An unbracketed
    // "::1" is refused too, as nothing precedes its first colon.
    const auto host = text.starts_with('[') ? text.substr(0, text.find(']') + 1) : before_any(text, ":");
    if (host.empty()) return std::nullopt;
    if (host == text) return HostAndPort{.host = std::string(host)};

    const auto port = parse_integer<uint16_t>(strip_prefix(text.substr(host.size()), ":").value_or(""));
    if (!port) return std::nullopt;
    return HostAndPort{.host = std::string(host), .port = port};
}

}  // namespace quenro
