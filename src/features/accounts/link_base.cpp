/*
 * Decides what address a mailed link starts with. A configured public address wins outright.
 * Without one, the page that the request names will do, but only while the request's host is this
 * machine's; in any other case the caller gets nothing and has to manage without a link.
 */
#include "features/accounts/link_base.h"

#include "app/client.h"
#include "base/text.h"
#include "net/address.h"
#include "net/url.h"

namespace quenro::accounts {
namespace {

bool is_own_host(const Settings& settings, std::string_view host_and_port) {
    const auto asked = split_host_and_port(host_and_port);
    if (!asked) return false;

    // If the `listen` setting doesn't split, `listening` is empty and its comparison drops out,
    // while localhost, loopback and LAN addresses can still match.
    const auto listening = split_host_and_port(settings.listen);
    return equal_ignoring_ascii_case(asked->host, "localhost") || is_loopback_address(asked->host) ||
           (listening && asked->host == listening->host) || asked->host == lan_address();
}

}  // namespace

std::optional<std::string> public_page(const Settings& settings, std::string_view path) {
    if (settings.given_public_url.empty()) return std::nullopt;
    return settings.public_url + std::string(path);
}

std::optional<std::string> mailed_link_base(const Settings& settings, std::string_view path, const Headers& headers,
                                            const json::Value& body) {
    if (auto page = public_page(settings, path)) return page;

    const auto page = external_base_url(headers, body);
    if (page.empty() || !is_own_host(settings, requested_host(headers))) return std::nullopt;
    // A space or a line break would end the link, and what follows could be a link of the stranger's own.
    return percent_encode_invisible(page);
}

}  // namespace quenro::accounts
