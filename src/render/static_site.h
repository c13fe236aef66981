#pragma once

#include <cstddef>
#include <vector>

#include "base/result.h"
#include "render/site_file.h"

namespace quenro {

struct Site;

// One HTML document per language and page of a repaired site: the site's own language at the root, each other one in
// a folder named by its code. The documents expect `asset_files` in "images/" and the 3D viewer in "qel3d/".
// Fails when a page's tables expand beyond their limits or a document, or all together, would be too large.
// The documents are made on up to `threads.count` threads of the exporter's own, and whatever their number the files
// are the same. In order, each goes to `take` as soon as it and those before it are made. As made, a failure lets
// the files already in hand go on, and the one reported is that of the first file in order that failed.
// The site must stay unchanged meanwhile.
Result<std::vector<SiteFile>> export_static_files(const Site& site, std::size_t threads = 1);
Result<void> export_static_files(const Site& site, const FileSink& take, ExportThreads threads = {});

}  // namespace quenro
