/*
 * Builds the site for a key, then sets its language, adds the final touches and repairs it, last
 * so that the repair covers those changes.
 */
#include "gallery/starter_site.h"

#include "gallery/final_touches.h"
#include "gallery/templates/template_by_key.h"
#include "site/repair.h"

namespace quenro::gallery {

std::optional<Site> starter_site(std::string_view key) {
    auto site = template_by_key(key);
    if (!site) return std::nullopt;

    if (key.starts_with("zh")) site->lang = "zh";
    add_final_touches(*site);
    repair_site(*site);
    return site;
}

}  // namespace quenro::gallery
