/*
 * Turns a request's host into the address of the site it shows, and keeps the hosts at which an
 * admin signs in as settings in the core database. Hosts are first brought to one normal form, on
 * which the comparisons and keys rely. Custom domains are answered from memory, so `load_domains`
 * has to run before they are found.
 */
#include "app/hosts.h"

#include <fmt/format.h>

#include "app/names.h"
#include "base/log.h"
#include "base/text.h"
#include "db/settings.h"
#include "net/address.h"

namespace quenro {
namespace {

// A site's name may hold dashes, but its owner's can't.
std::optional<std::string> subdomain_address(std::string_view domain, std::string_view base) {
    // Only one level may precede the base: with base "example.org", "a.b.example.org" leaves
    // "b.example.org" and gives nothing.
    const auto levels = split_first(domain, ".");
    if (base.empty() || !levels || levels->after != base) return std::nullopt;

    // "my-shop-ann" splits into "my-shop" and "ann", giving "ann/my-shop".
    const auto label = split_last(levels->before, "-");
    if (!label || !valid_id(label->before) || !valid_id(label->after)) return std::nullopt;
    return fmt::format("{}/{}", label->after, label->before);
}

std::string admin_host_key(std::string_view domain) {
    return fmt::format("admin_host:{}", domain);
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

    // A name that fits the subdomain pattern wins over a custom domain stored under the same name.
    if (auto address = subdomain_address(domain, state.settings.subdomain_base)) return address;
    return state.domains.address_of(domain);
}

void remember_admin_host(AppState& state, std::string_view host) {
    const auto domain = normal_host(host);
    if (!state.settings.given_public_url.empty() || is_ip_address(domain) || is_admin_host(state, domain)) return;
    if (const auto stored = set_setting(state.core_db, admin_host_key(domain), ""); !stored) {
        log_failure("couldn't remember the server's host: {}", stored.error().message);
    }
}

bool is_admin_host(AppState& state, std::string_view domain) {
    return state.settings.given_public_url.empty() && get_setting(state.core_db, admin_host_key(domain)).has_value();
}

void load_domains(AppState& state) {
    // After a failure the earlier map goes on answering.
    const auto loaded = state.domains.load(state.core_db);
    if (!loaded) log_failure("couldn't read the custom domains: {}", loaded.error().message);
}

}  // namespace quenro
