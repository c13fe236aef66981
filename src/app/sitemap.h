#pragma once

// What search engines are told about a site. `public_url` is where it is served, and ends in "/".

#include <string>
#include <string_view>

#include "base/files.h"
#include "net/response.h"

namespace quenro {

// The text of `sitemap.xml`, listing the pages in the folder. `home_url` is for a home page that is served
// elsewhere, as the server's front page is.
std::string site_sitemap(const Path& site_folder, std::string_view public_url, std::string_view home_url = {});
Response sitemap_response(std::string sitemap);

// The text of `robots.txt`.
std::string site_robots(std::string_view public_url);

}  // namespace quenro
