#include "site/site_json.h"

#include "json/form.h"
#include "model/model_forms.h"

namespace quenro::json {

// clang-format off
template <> inline constexpr auto json_form<SitePage> = record("SitePage",
    key("title", &SitePage::title),
    key("path", &SitePage::path),
    key("description", &SitePage::description, omit_default),
    key("head_title", &SitePage::head_title, omit_default),
    key("page", &SitePage::page));

template <> inline constexpr auto json_form<Site> = record("Site",
    key("name", &Site::name),
    key("width", &Site::width),
    key("tokens", &Site::tokens),
    key("layout", &Site::layout),
    key("pages", &Site::pages),
    key("next_page", &Site::next_page),
    key("assets", &Site::assets),
    key("lang", &Site::lang),
    key("langs", &Site::langs, omit_default),
    key("share", &Site::share, omit_default),
    key("forms_url", &Site::forms_url, omit_default),
    key("publish", &Site::publish, omit_default),
    key("collections", &Site::collections, omit_default),
    key("currency", &Site::currency, omit_default));
// clang-format on

}  // namespace quenro::json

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
