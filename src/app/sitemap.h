#pragma once

// What search engines are told about a site. `public_url` is where it is served, and ends in "/".

#include <string>
#include <string_view>

#include "base/files.h"

namespace quenro {

// The text of `sitemap.xml`, listing the pages in the folder.
std::string site_sitemap(const Path& site_folder, std::string_view public_url);

// The text of `robots.txt`.
std::string site_robots(std::string_view public_url);

}  // namespace quenro
