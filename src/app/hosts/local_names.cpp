#include "app/hosts/local_names.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <ranges>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <libpsl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/files.h"
#include "base/text.h"
#include "net/address.h"

namespace quenro {
namespace {

// Each with every name below it.
constexpr std::string_view local_suffixes[] = {
    "localhost",
    "local",
    "lan",
    "home",
    "home.arpa",
    "internal",
    "localdomain",
    "intranet",
    "corp",
    "private",
    // What home routers answer for themselves.
    "fritz.box",
    "fritz.nas",
    "easy.box",
    "speedport.ip",
};

bool is_at_or_below(std::string_view domain, std::string_view suffix) {
    const auto above = strip_suffix(domain, suffix);
    return above && (above->empty() || above->ends_with('.'));
}

// In lower case; empty when the system doesn't say.
std::string host_name() {
    std::array<char, HOST_NAME_MAX + 1> name{};
    if (gethostname(name.data(), name.size()) != 0) return "";
    return ascii_lower(trim_end(name.data(), "."));
}

bool is_host_name(std::string_view domain) {
    const auto machine = host_name();
    return !machine.empty() && (domain == machine || domain == machine + ".local");
}

// The text of an address as `is_ip_address` reads it.
std::string address_text(const sockaddr& address) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    const void* bytes = address.sa_family == AF_INET
                            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in&>(address).sin_addr)
                            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in6&>(address).sin6_addr);
    return inet_ntop(address.sa_family, bytes, text.data(), text.size()) != nullptr ? text.data() : "";
}

std::vector<std::string> own_addresses() {
    std::vector<std::string> addresses;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return addresses;
    for (const auto* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        const auto* address = entry->ifa_addr;
        if (address != nullptr && (address->sa_family == AF_INET || address->sa_family == AF_INET6)) {
            addresses.push_back(address_text(*address));
        }
    }
    freeifaddrs(interfaces);
    return addresses;
}

// The addresses that this machine's resolver gives the name; none when it knows none.
std::vector<std::string> resolved_addresses(std::string_view domain) {
    const addrinfo hints{.ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(std::string(domain).c_str(), nullptr, &hints, &found) != 0) return {};
    std::vector<std::string> addresses;
    for (const auto* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET || entry->ai_family == AF_INET6) {
            addresses.push_back(address_text(*entry->ai_addr));
        }
    }
    freeaddrinfo(found);
    return addresses;
}

bool resolves_to_this_network(std::string_view domain) {
    const auto resolved = resolved_addresses(domain);
    if (resolved.empty()) return false;
    const auto own = own_addresses();
    return std::ranges::any_of(resolved, [&](const std::string& address) {
        return is_loopback_address(address) || is_private_address(address) || address == "0.0.0.0" || address == "::" ||
               std::ranges::find(own, address) != own.end();
    });
}

// By the list that the system keeps, else by the one built into the library. Names of no known top-level domain are
// no public suffix.
bool is_public_suffix(std::string_view suffix) {
    static const psl_ctx_t* const list = psl_latest(nullptr);
    return list != nullptr &&
           psl_is_public_suffix2(list, std::string(suffix).c_str(), PSL_TYPE_ANY | PSL_TYPE_NO_STAR_RULE) != 0;
}

// Where internet providers' routers name a home's devices, under a domain of the provider's that is public:
// "vm.attlocal.net", "vm.hsd1.ca.comcast.net".
bool is_providers_home_network(std::string_view suffix) {
    return suffix == "attlocal.net" || (suffix.starts_with("hsd1.") && suffix.ends_with(".comcast.net"));
}

// The suffixes under which a router names the devices of its network, and so this machine: one of no top-level domain
// of the internet ("station", "gateway"), one that the router handed this machine as its search domain, or one of the
// providers' that are known. Under any other a name is the internet's, as "vm.example.com" is.
bool is_router_suffix(std::string_view suffix) {
    const auto top_level = suffix.substr(suffix.rfind('.') + 1);
    if (!is_public_suffix(top_level) || is_providers_home_network(suffix)) return true;
    const auto resolver = read_file("/etc/resolv.conf");
    return resolver && is_search_domain(*resolver, suffix);
}

bool is_machines_name_under_router_suffix(std::string_view domain) {
    const auto name = host_name();
    const auto machine = before_any(name, ".");
    const auto suffix = machine.empty() ? std::nullopt : strip_prefix(domain, std::string(machine) + ".");
    return suffix && !suffix->empty() && is_router_suffix(*suffix);
}

// Whether a line of a system file, of words after a first that `takes` ("127.0.1.1 vm.example.org vm"), names the
// normalised domain among them. A comment begins at any of `comment`.
bool has_line_naming(std::string_view text, std::string_view comment, std::string_view domain,
                     const std::function<bool(std::string_view)>& takes) {
    return std::ranges::any_of(split_lines(text), [&](std::string_view line) {
        const auto words = split_words(before_any(line, comment));
        return words.size() > 1 && takes(words[0]) &&
               std::ranges::any_of(words | std::views::drop(1),
                                   [&](std::string_view name) { return ascii_lower(trim_end(name, ".")) == domain; });
    });
}

}  // namespace

bool is_local_name(std::string_view domain) {
    return std::ranges::any_of(local_suffixes, [&](std::string_view suffix) { return is_at_or_below(domain, suffix); });
}

bool is_own_address(std::string_view address) {
    const auto bare = without_brackets(address);
    if (is_loopback_address(bare)) return true;
    const auto own = own_addresses();
    return std::ranges::find(own, bare) != own.end();
}

bool names_a_device_of_this_network(std::string_view domain) {
    return is_machines_name_under_router_suffix(domain) || resolves_to_this_network(domain);
}

bool gives_loopback_address(std::string_view hosts, std::string_view domain) {
    return has_line_naming(hosts, "#", domain, is_loopback_address);
}

bool is_search_domain(std::string_view resolver, std::string_view suffix) {
    return has_line_naming(resolver, "#;", suffix,
                           [](std::string_view key) { return key == "search" || key == "domain"; });
}

bool is_machines_name(std::string_view domain) {
    if (is_host_name(domain)) return true;
    const auto hosts = read_file("/etc/hosts");
    return hosts && gives_loopback_address(*hosts, domain);
}

}  // namespace quenro
