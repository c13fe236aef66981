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
#include "net/url.h"

namespace quenro::shop {

// A site that is published here.
class PublishedShop {
public:
    // Nothing when the site isn't published here. Reads the project's summary and the published folder's marker.
    static std::optional<PublishedShop> find(AppState& state, DesignerDb& db, std::string_view site);

    // The site's first page, at the server that its pages name.
    std::string first_page();
    // `page` when it is one of the site's own, at its domains or below its address on the server; else the first page.
    std::string own_page(std::string_view page);

private:
    PublishedShop(AppState& state, DesignerDb& db, std::string site, std::string address);

    bool is_own(const Url& page);
    // Read on first use, which a page at the site's domains or at the server's public address doesn't make.
    const std::string& forms_url();

    AppState* state_;
    DesignerDb* db_;
    std::string site_;
    std::string address_;  // "owner/name"
    std::optional<std::string> forms_url_;
};

// Where a buyer who gave `page` is led: for a site published here, `page` only when it is one of the site's own,
// else its first page; for another, `page` as it is. Empty stays empty.
std::string page_for_buyer(AppState& state, DesignerDb& db, std::string_view site, std::string_view page);

// The address that the site's document says its published pages post forms to. Steps over the pages and pictures
// without building them; empty when there is none.
std::string site_forms_url(DesignerDb& db, std::string_view site);

}  // namespace quenro::shop
