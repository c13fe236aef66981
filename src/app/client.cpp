#include "app/client.h"

#include <algorithm>
#include <ranges>
#include <vector>

#include <fmt/format.h>

#include "app/names.h"
#include "base/text.h"
#include "net/address.h"

namespace quenro {
namespace {

// Room for any IP address with a zone and a port. The text is remembered and stored, and a client may have made it up.
constexpr size_t longest_client_address = 80;

bool is_named_proxy(const Settings& settings, std::string_view address) {
    return std::ranges::find(settings.further_proxies, without_brackets(address)) != settings.further_proxies.end();
}

// Each proxy adds the address that it saw to the right of what it was told, and a client may have told it anything.
// So the right-most entry, which our own proxy wrote, is the client, whatever its address: a private one is a client
// on the proxy's network as often as another proxy. Only where it is a proxy that the operator named does the entry
// before it count, and so on.
std::string_view forwarded_client(const Settings& settings, const std::vector<std::string_view>& entries) {
    std::string_view client;
    for (const auto entry : entries | std::views::reverse) {
        client = trim(entry);
        if (!is_named_proxy(settings, client)) break;
    }
    return client;
}

struct DefaultPort {
    std::string_view scheme;
    std::string_view port;
};

constexpr DefaultPort default_ports[] = {{.scheme = "http://", .port = ":80"}, {.scheme = "https://", .port = ":443"}};

// An origin's default port may or may not be written.
std::string origin_without_default_port(std::string_view origin) {
    auto normal = ascii_lower(trim(origin));
    for (const auto& [scheme, port] : default_ports) {
        if (normal.starts_with(scheme) && normal.ends_with(port)) normal.resize(normal.size() - port.size());
    }
    return normal;
}

}  // namespace

bool is_our_proxy(const Settings& settings, std::string_view peer) {
    return is_loopback_address(peer) || (is_private_address(peer) && !settings.host_mode) ||
           is_named_proxy(settings, peer);
}

void vouch_for_forwarded_headers(const Settings& settings, Request& request) {
    auto& headers = request.headers;
    if (!is_our_proxy(settings, request.peer_address)) {
        headers.remove("x-forwarded-host");
        headers.remove("x-forwarded-proto");
        headers.set("x-forwarded-for", request.peer_address);
    } else if (headers.contains("x-forwarded-for")) {
        const auto chain = join(headers.get_all("x-forwarded-for"), ",");
        headers.set("x-forwarded-for", std::string(forwarded_client(settings, split(chain, ","))));
    } else if (!is_loopback_address(request.peer_address)) {
        // A device of the proxy's network that came without it is the client itself.
        headers.set("x-forwarded-for", request.peer_address);
    }
}

bool comes_from_this_computer(const Headers& headers) {
    return !headers.contains("x-forwarded-for");
}

std::string client_address(const Headers& headers) {
    const auto client = trim(before_any(headers.get_visible("x-forwarded-for").value_or("local"), ","));
    return std::string(client.substr(0, longest_client_address));
}

std::string client_key(const Headers& headers) {
    return client_network(client_address(headers));
}

std::string_view requested_host(const Headers& headers) {
    return headers.get_visible("x-forwarded-host").value_or(headers.get_visible("host").value_or(""));
}

std::string requested_origin(const Headers& headers) {
    const bool is_secure = headers.get("x-forwarded-proto") == "https";
    return fmt::format("{}://{}", is_secure ? "https" : "http", ascii_lower(requested_host(headers)));
}

// A browser names the origin of the page that made a request, or says that its user asked for it.
bool comes_from_another_origin(const Headers& headers) {
    if (const auto fetched_from = headers.get("sec-fetch-site")) {
        return !is_one_of(ascii_lower(trim(*fetched_from)), {"same-origin", "none"});
    }
    const auto origin = headers.get("origin");
    return origin && origin_without_default_port(*origin) != origin_without_default_port(requested_origin(headers));
}

bool is_official_host(std::string_view host) {
    return equal_ignoring_ascii_case(host, split_first(hosted_service_url, "://")->after);
}

std::string external_base_url(const Headers& headers, const json::Value& body) {
    const auto base = body["base"].as_string().value_or("");
    if (!is_web_address(base)) return "";

    const auto host = before_any(split_first(base, "://")->after, "/");
    if (host.empty() || host != requested_host(headers)) return "";
    return std::string(before_any(base, "?#"));
}

}  // namespace quenro
