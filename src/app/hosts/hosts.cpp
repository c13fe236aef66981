#include "app/hosts/hosts.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/client.h"
#include "app/hosts/local_names.h"
#include "app/names.h"
#include "base/log.h"
#include "base/text.h"
#include "db/settings.h"
#include "net/address.h"

namespace quenro {
namespace {

// A site's name may hold dashes, but its owner's can't.
std::optional<std::string> subdomain_address(std::string_view domain, std::string_view base) {
    const auto levels = split_first(domain, ".");
    if (base.empty() || !levels || levels->after != base) return std::nullopt;

    const auto label = split_last(levels->before, "-");
    if (!label || !valid_id(label->before) || !valid_id(label->after)) return std::nullopt;
    return fmt::format("{}/{}", label->after, label->before);
}

std::string admin_host_key(std::string_view domain) {
    return fmt::format("admin_host:{}", domain);
}

// Without QUENRO_PUBLIC_URL, or in host mode, whose public address is only the one that it chose on the local network,
// the server learns its names from its admin.
bool learns_own_names(const Settings& settings) {
    return settings.given_public_url.empty() || settings.host_mode;
}

// Whether an admin has signed in at this normalised domain.
bool is_admin_host(AppState& state, std::string_view domain) {
    // One that can't be read isn't taken for the server's own.
    return learns_own_names(state.settings) &&
           get_setting(state.core_db, admin_host_key(domain)).value_or(std::nullopt).has_value();
}

}  // namespace

std::string normal_host(std::string_view host) {
    const auto parts = split_host_and_port(host);
    if (!parts) return "";
    const auto name = ascii_lower(trim_end(parts->host, "."));
    return std::string(strip_prefix(name, "www.").value_or(name));
}

std::optional<std::string> address_at_host(const AppState& state, std::string_view host) {
    const auto domain = normal_host(host);
    // The server's own name may look like a subdomain, or have been some site's domain before the server moved.
    if (domain == normal_host(state.settings.public_host)) return std::nullopt;

    if (auto address = subdomain_address(domain, state.settings.subdomain_base)) return address;
    return state.domains.address_of(domain);
}

bool is_servers_own(AppState& state, const Headers& headers, std::string_view domain) {
    const auto& base = state.settings.subdomain_base;
    if (!base.empty() && (domain == normal_host(base) || domain.ends_with("." + base))) return true;
    if (is_admin_host(state, domain) || is_machines_name(domain)) return true;

    const auto own_hosts = {std::string_view(state.settings.public_host), requested_host(headers),
                            headers.get("host").value_or("")};
    return std::ranges::any_of(own_hosts, [&](std::string_view host) { return normal_host(host) == domain; });
}

void remember_admin_host(AppState& state, std::string_view host) {
    const auto domain = normal_host(host);
    if (!learns_own_names(state.settings) || is_ip_address(domain) || is_admin_host(state, domain)) return;
    if (const auto stored = set_setting(state.core_db, admin_host_key(domain), ""); !stored) {
        log_failure("couldn't remember the server's host: {}", stored.error().message);
    }
}

void load_domains(AppState& state) {
    const auto loaded = state.domains.load(state.core_db);
    if (!loaded) log_failure("couldn't read the custom domains: {}", loaded.error().message);
}

}  // namespace quenro
