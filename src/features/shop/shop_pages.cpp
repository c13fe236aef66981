#include "features/shop/shop_pages.h"

#include <utility>

#include <fmt/core.h>

#include "app/hosts/hosts.h"
#include "app/names.h"
#include "app/sites.h"
#include "base/text.h"
#include "db/projects.h"
#include "json/json.h"
#include "site/endpoints.h"

namespace quenro::shop {
namespace {

// On the server's own host, other designers' sites are next door. Browsers read "\" as "/" and "%2e" as ".", so a
// path that holds either could still lead there.
bool is_below_address(std::string_view address, std::string_view path) {
    if (path.contains('\\') || ascii_lower(path).contains("%2e")) return false;
    return path.starts_with(fmt::format("/sites/{}/", address));
}

Result<std::string> read_forms_url(std::string_view document) {
    json::Reader reader(document);
    TRY(reader.begin_object());
    while (const auto key = TRY(reader.next_key())) {
        if (*key == "forms_url") return std::string(TRY(reader.read_string()));
        TRY(reader.skip_value());
    }
    return "";
}

}  // namespace

std::optional<PublishedShop> PublishedShop::find(AppState& state, DesignerDb& db, std::string_view site) {
    auto address = project_summary(db, site).publish;
    if (address.empty() || read_site_marker(state, address) != site) return std::nullopt;
    return PublishedShop(state, db, std::string(site), std::move(address));
}

PublishedShop::PublishedShop(AppState& state, DesignerDb& db, std::string site, std::string address)
    : state_(&state), db_(&db), site_(std::move(site)), address_(std::move(address)) {}

std::string PublishedShop::first_page() {
    const auto server = server_address(forms_url());
    const bool names_server = forms_url().contains(form_route) && is_web_address(server);
    return fmt::format("{}/sites/{}/", names_server ? server : state_->settings.public_url, address_);
}

std::string PublishedShop::own_page(std::string_view page) {
    const auto parsed = parse_url(page);
    return parsed && is_own(*parsed) ? parsed->text() : first_page();
}

bool PublishedShop::is_own(const Url& page) {
    // A browser and our parser may disagree on where a user name ends and the host begins.
    if (!page.user.empty() || page.password) return false;

    const bool is_own_domain = address_at_host(*state_, page.host) == address_;
    if (is_own_domain && !page.port) return true;
    const auto is_at = [&](std::string_view server_address) {
        const auto server = parse_url(server_address);
        return server && server->effective_port() == page.effective_port() &&
               (is_own_domain || (server->host == page.host && is_below_address(address_, page.path)));
    };
    return is_at(state_->settings.public_url) || is_at(forms_url());
}

const std::string& PublishedShop::forms_url() {
    if (!forms_url_) forms_url_ = site_forms_url(*db_, site_);
    return *forms_url_;
}

std::string page_for_buyer(AppState& state, DesignerDb& db, std::string_view site, std::string_view page) {
    if (page.empty()) return "";
    auto shop = PublishedShop::find(state, db, site);
    return shop ? shop->own_page(page) : std::string(page);
}

std::string site_forms_url(DesignerDb& db, std::string_view site) {
    return read_forms_url(project_body(db, site).value_or("")).value_or("");
}

}  // namespace quenro::shop
