#include "db/domains.h"

#include <algorithm>
#include <string>

#include "app/access.h"
#include "app/hosts/hosts.h"
#include "app/hosts/local_names.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "base/text.h"
#include "features/hosting/hosting.h"
#include "net/address.h"
#include "net/url.h"

namespace quenro::hosting {
namespace {

// Browsers take "127.1" for an IP address too.
bool ends_in_number(std::string_view domain) {
    const auto levels = split_last(domain, ".");
    return levels && std::ranges::all_of(levels->after, is_ascii_digit);
}

// What was typed, in the form in which the front door looks a host up.
Checked<std::string> read_domain(std::string_view typed) {
    const auto host = split_host_and_port(trim(typed)).value_or(HostAndPort{}).host;
    const auto domain = normal_host(domain_to_ascii(host).value_or(""));

    if (is_ip_address(host) || is_ip_address(trim(typed)) || ends_in_number(domain)) {
        return error_reply(400, "That is an IP address; give a domain name, such as shop.example.com.");
    }
    if (!domain.contains('.')) {
        return error_reply(400, "That isn't a domain name; give one such as shop.example.com, without https://.");
    }
    return domain;
}

Reply get_domains(AppState& state, const Request& request) {
    const auto user = TRY(require_user(state, request.headers));
    auto domains = TRY(user_domains(state.core_db, user.id));
    return json_reply(json::Object{{"domains", std::move(domains)}, {"dns", state.settings.dns_advice}});
}

Reply post_domain(AppState& state, const Request& request) {
    const auto body = TRY(json_body(request));
    const auto user = TRY(require_user(state, request.headers));
    const CustomDomain added{.domain = TRY(read_domain(body["domain"].string_or())),
                             .address = body["site"].string_or()};
    if (is_servers_own(state, request.headers, added.domain)) {
        return error_reply(400, "That domain is this server's own; give one of yours.");
    }
    // There it would show the site in place of this server, or of a device of the household, to those who trust it.
    // A server of the household also asks its network, whose router names its devices under suffixes of its own.
    if (is_local_name(added.domain) || (state.settings.host_mode && names_a_device_of_this_network(added.domain))) {
        return error_reply(400,
                           "That name is known only on this computer or its local network, where it names the "
                           "devices there; give a domain of yours that works on the internet, such as "
                           "shop.example.com.");
    }

    // Without the lock, the site could go off line in between and leave its domain to the address's next project.
    const auto lock = state.designers.lock(user.name);
    const auto site = read_site_marker(state, added.address);
    if (!site) return error_reply(400, "Publish the site first.");
    TRY(require_site_editor(state, request.headers, *site));

    const auto inserted = insert_domain(state.core_db, added, user.id);
    if (!inserted && inserted.error().is_unique_violation) return error_reply(409, "That domain is already in use.");
    TRY(saved(inserted));
    load_domains(state);
    return json_reply(json::Object{{"ok", true}, {"domain", added.domain}, {"dns", state.settings.dns_advice}});
}

Reply delete_domain(AppState& state, const Request& request) {
    const auto user = TRY(require_user(state, request.headers));
    const auto domain = TRY(read_domain(request.path_text("domain")));

    const bool removed = TRY(saved(delete_user_domain(state.core_db, domain, user.id)));
    if (!removed) return error_reply(404, "That isn't one of your domains.");
    load_domains(state);
    return ok_reply();
}

}  // namespace

void add_domain_routes(Router& routes) {
    routes.get("/api/domains", get_domains);
    routes.slow().post("/api/domains", post_domain);
    routes.del("/api/domains/{domain}", delete_domain);
}

}  // namespace quenro::hosting
