#pragma once

#include <vector>

#include "base/result.h"
#include "render/site_file.h"

namespace quenro {

struct Site;

// One HTML document per language and page of a repaired site: the site's own language at the root, each other one in
// a folder named by its code. The documents expect `asset_files` in "images/" and the 3D viewer in "qel3d/".
// Fails when a page's tables expand beyond their limits or a document, or all together, would be too large.
Result<std::vector<SiteFile>> export_static_files(const Site& site);
Result<void> export_static_files(const Site& site, const FileSink& take);

}  // namespace quenro
