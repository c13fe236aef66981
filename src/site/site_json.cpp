/*
 * Hands sites and pages to the generic JSON functions, for which the `json_form` tables of
 * "site/site_forms.h" supply the keys, so a new stored field is added there and the functions here
 * stay as they are.
 */
#include "site/site_json.h"

#include "site/site_forms.h"

namespace quenro {

std::string write_site_json(const Site& site) {
    return json::to_text(site, json::Spacing::Compact);
}

std::string write_site_json_pretty(const Site& site) {
    return json::to_text(site, json::Spacing::Indented);
}

json::Value site_to_value(const Site& site) {
    return json::to_value(site);
}

json::Value site_page_to_value(const SitePage& page) {
    return json::to_value(page);
}

Result<Site> site_from_value(const json::Value& value) {
    return json::from_value<Site>(value);
}

Result<SitePage> site_page_from_value(const json::Value& value) {
    return json::from_value<SitePage>(value);
}

}  // namespace quenro
