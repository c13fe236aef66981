#include "features/projects/document.h"

#include <utility>

#include "app/access.h"
#include "app/sites.h"
#include "base/text.h"
#include "features/projects/projects.h"
#include "site/parse.h"
#include "site/site_json.h"

namespace quenro::projects {

Checked<LockedProject> lock_own_project(AppState& state, const Headers& headers, std::string_view site_id) {
    auto lock = state.designers.lock(TRY(require_site_editor(state, headers, site_id)).name);
    // While this waited, the project may have been deleted and its id taken by another account.
    auto owner = TRY(require_site_editor(state, headers, site_id));
    return LockedProject{.owner = std::move(owner), .lock = std::move(lock)};
}

Site without_pages(Site site) {
    site.layout = {};
    site.pages.clear();
    return site;
}

Checked<Site> read_sent_site(std::string_view body) {
    return or_reply(400, is_utf8(body) ? parse_site(body) : parse_site(lossy_utf8(body)), "not an Quenro project: ");
}

Checked<Site> require_site(AppState& state, std::string_view site_id) {
    auto site = load_site(state, site_id);
    if (!site) return error_reply(404, "no such project");
    return std::move(*site);
}

Result<bool> store_site(AppState& state, const User& owner, std::string_view site_id, const Site& site) {
    const auto body = write_site_json(site);
    return store_project(
        state, {.site = site_id, .owner_id = owner.id, .saver_id = owner.id, .name = site.name, .body = body});
}

}  // namespace quenro::projects
