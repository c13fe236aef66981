#pragma once

// The key tables of the site document. Include this only to read or write a site's records piece by piece:
// "site/site_json.h" has the readers and writers ready made.
//
// Stored documents depend on these keys and on their order, which is also the order of the array form.

#include "json/form.h"
#include "model/model_forms.h"
#include "site/site.h"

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
