#pragma once

#include <vector>

#include "base/result.h"
#include "render/site_file.h"

namespace quenro {

struct Site;

// The source of a React application built with Vite that shows a repaired site in its own language. It expects
// `asset_files` in "public/images/" and the 3D viewer in "public/qel3d/". Fails as `resolve_page` does.
Result<std::vector<SiteFile>> export_react_project(const Site& site);

}  // namespace quenro
