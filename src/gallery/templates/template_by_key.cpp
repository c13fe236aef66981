/*
 * Maps a key to a newly built site. The multi-page templates come from `website` and
 * `build_dashboard_site`; the others wrap one page in a layout through `single_page_site`; a key
 * that matches none goes on to `build_starter`, whose answer is returned as it is.
 */
#include "gallery/templates/template_by_key.h"

#include <utility>

#include "gallery/selector.h"
#include "gallery/templates/dashboard.h"
#include "gallery/templates/pages.h"
#include "gallery/templates/theme.h"
#include "model/builder.h"
#include "model/template_layout.h"
#include "site/repair.h"

namespace quenro::gallery {
namespace {

// The landing and pricing buttons point at "/pricing" and "/sign-in", so these two paths have to
// stay as they are.
Site website() {
    Site site = template_site("Acme", default_page_width, template_layout(LayoutLinks::Linked));
    add_site_page(site, "Home", "/", landing_page(LayoutLinks::Linked));
    add_site_page(site, "Pricing", "/pricing", pricing_page(LayoutLinks::Linked));
    add_site_page(site, "Blog", "/blog", blog_page());
    add_site_page(site, "Sign in", "/sign-in", login_page(CardLogo::Omitted));
    return site;
}

// The page becomes "Home" at "/" whatever its template, and the repair comes last so that it sees
// the page too.
Site single_page_site(std::string_view name, Page layout, Page page) {
    Site site = template_site(name, default_page_width, std::move(layout));
    add_site_page(site, "Home", "/", std::move(page));
    repair_site(site);
    return site;
}

}  // namespace

std::optional<Site> template_by_key(std::string_view key) {
    using enum LayoutLinks;

    if (key == "website") return website();
    if (key == "landing") return single_page_site("Landing page", template_layout(Unlinked), landing_page(Unlinked));
    if (key == "pricing") return single_page_site("Pricing", template_layout(Unlinked), pricing_page(Unlinked));
    if (key == "blog") return single_page_site("Article", template_layout(Unlinked), blog_page());
    if (key == "login") return single_page_site("Sign in", new_layout_page(), login_page(CardLogo::Shown));
    if (key == "blank") return single_page_site("My site", new_layout_page(), template_page("Home"));
    if (key == "dashboard") return build_dashboard_site();
    return build_starter(key);
}

}  // namespace quenro::gallery
