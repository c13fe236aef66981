#include "features/shop/shop_pages.h"

#include <fmt/core.h>

#include "app/hosts/hosts.h"
#include "app/names.h"
#include "app/sites.h"
#include "base/text.h"
#include "db/projects.h"
#include "net/url.h"
#include "site/endpoints.h"

namespace quenro::shop {
namespace {

// On the server's own host, other designers' sites are next door. Browsers read "\" as "/" and "%2e" as ".", so a
// path that holds either could still lead there.
bool is_below_address(std::string_view address, std::string_view path) {
    if (path.contains('\\') || ascii_lower(path).contains("%2e")) return false;
    return path.starts_with(fmt::format("/sites/{}/", address));
}

bool is_own(const AppState& state, const PublishedShop& shop, const Url& page) {
    // A browser and our parser may disagree on where a user name ends and the host begins.
    if (!page.user.empty() || page.password) return false;

    const bool is_own_domain = address_at_host(state, page.host) == shop.address;
    if (is_own_domain && !page.port) return true;
    for (const auto& address : {shop.server, state.settings.public_url}) {
        const auto server = parse_url(address);
        // "http://" on the https port would lead the buyer to a page that never opens, or in the clear.
        if (server && server->scheme == page.scheme && server->effective_port() == page.effective_port() &&
            (is_own_domain || (server->host == page.host && is_below_address(shop.address, page.path)))) {
            return true;
        }
    }
    return false;
}

}  // namespace

DbResult<std::optional<PublishedShop>> published_shop(AppState& state, DesignerDb& db, std::string_view site) {
    auto summary = TRY(project_summary(db, site));
    if (summary.publish.empty() || read_site_marker(state, summary.publish) != site) return std::nullopt;
    return PublishedShop{.address = std::move(summary.publish),
                         .server = std::string(server_address(summary.forms_url))};
}

std::string first_page(const AppState& state, const PublishedShop& shop) {
    const auto& server = is_web_address(shop.server) ? shop.server : state.settings.public_url;
    return fmt::format("{}/sites/{}/", server, shop.address);
}

std::string own_page(const AppState& state, const PublishedShop& shop, std::string_view page) {
    const auto parsed = parse_url(page);
    return parsed && is_own(state, shop, *parsed) ? parsed->text() : first_page(state, shop);
}

std::string page_for_buyer(AppState& state, DesignerDb& db, std::string_view site, std::string_view page) {
    if (page.empty()) return "";
    // A link only: where the shop can't be read, the page as the buyer's browser sent it.
    const auto shop = published_shop(state, db, site).value_or(std::nullopt);
    return shop ? own_page(state, *shop, page) : std::string(page);
}

}  // namespace quenro::shop
