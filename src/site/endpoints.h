#pragma once

// The server addresses that a published page talks to, all derived from the site's `forms_url`.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/page.h"
#include "site/site.h"

namespace quenro {

// What stands between the origin and the site's key in a `forms_url`.
inline constexpr std::string_view form_route = "/api/form/";

// The longest form name that the form route takes.
inline constexpr std::size_t max_form_slug_length = 64;

// The server's address as the site's visitors know it: what stands before `form_route`, or else the whole text.
std::string_view server_address(std::string_view forms_url);

// Whether a `forms_url` leads to the forms of `site_id`, and not to those of the project that a document was copied
// from.
bool is_forms_url_of(std::string_view forms_url, std::string_view site_id);

// Writes its address into the `href` of every form box and into the `social` of every walk-through scene.
void wire_page_endpoints(std::string_view forms_url, Page& page);

// The address of a visitor service such as "order" or "hit"; empty when the site has no server.
std::string site_api_url(const Site& site, std::string_view service);

// What the site's pages offer that only a server can answer, among "shop", "forms" and "chat", in that order.
// A form that posts to an address of its own is left out.
std::vector<std::string_view> server_services(const Site& site);

// The public address of a page file such as "fa/index.html"; empty when the site is not published.
std::string published_page_url(const Site& site, std::string_view file_name);

}  // namespace quenro
