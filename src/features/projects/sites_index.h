#pragma once

#include <string_view>
#include <vector>

#include "base/files.h"

namespace quenro::projects {

// The folders in a sites folder that hold a published site, in name order.
std::vector<Path> list_site_folders(const Path& sites_folder);

// Rewrites the page in a designer's sites folder that links to each site in it, unless it is so already. A failure is
// logged.
void write_sites_index(const Path& sites_folder, std::string_view designer);

}  // namespace quenro::projects
