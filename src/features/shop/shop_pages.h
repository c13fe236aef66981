#pragma once

// The pages to which a shop's mails and redirects lead its buyers and customers.
//
// Anyone may order under a stranger's e-mail address, or ask for a stranger's reset mail, and say which page its link
// should lead to. So a link leads only to the site's own pages where the site is published here. Where an exported
// site lives, only its pages know.

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"

namespace quenro::shop {

// A site that is published here.
struct PublishedShop {
    std::string address;  // "owner/name", below "/sites/" on the server
    std::string server;   // the server's address as the published pages know it, or empty
};

// Nothing when the site isn't published here. Reads the project's summary and the published folder's marker, and
// never the document, which may be large: this is done for each order.
DbResult<std::optional<PublishedShop>> published_shop(AppState& state, DesignerDb& db, std::string_view site);

// The site's first page.
std::string first_page(const AppState& state, const PublishedShop& shop);
// `page` when it is one of the site's own, at its domains or below its address on the server; else the first page.
std::string own_page(const AppState& state, const PublishedShop& shop, std::string_view page);

// Where a buyer who gave `page` is led: for a site published here, `page` only when it is one of the site's own,
// else its first page; for another, `page` as it is. Empty stays empty.
std::string page_for_buyer(AppState& state, DesignerDb& db, std::string_view site, std::string_view page);

}  // namespace quenro::shop
