#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/site_file.h"

namespace quenro {

struct Site;

// What follows the first comma of a data address: decoded if it is marked as Base64, else byte for byte.
std::optional<std::string> data_url_bytes(std::string_view address);

// The site's stored files in name order, each under its bare name; pages seek them in "images/".
// A file that doesn't decode, or whose name would lead out of its folder, is left out.
std::vector<SiteFile> asset_files(const Site& site);

}  // namespace quenro
