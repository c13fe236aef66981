#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "render/site_file.h"

namespace quenro {

struct Site;

// Everything that a download of a site holds.
struct Bundle {
    std::string folder;           // The top folder of its archive.
    std::vector<SiteFile> files;  // With paths below that folder.
};

// Whether the layout or any page holds a 3D block, and so whether the viewer must travel with the site.
bool site_has_scene(const Site& site);

// The exporter's files, then the site's pictures, then `viewer_files` if the site has a 3D block.
// A React project builds without them too. `threads` make the pages, as `export_static_files` says.
Result<Bundle> static_site_bundle(const Site& site, std::span<const SiteFile> viewer_files = {},
                                  std::size_t threads = 1);
Result<Bundle> react_project_bundle(const Site& site, std::span<const SiteFile> viewer_files = {});

// The files of `static_site_bundle`, one at a time.
Result<void> export_static_site(const Site& site, std::span<const SiteFile> viewer_files, const FileSink& take,
                                ExportThreads threads = {});

// The bundles as ZIP archives. They also fail as `zip_store` does.
Result<std::string> bundle_zip(Bundle bundle);
Result<std::string> static_site_zip(const Site& site, std::span<const SiteFile> viewer_files = {});
Result<std::string> react_project_zip(const Site& site, std::span<const SiteFile> viewer_files = {});
Result<std::string> react_project_zip_in(const Site& site, std::string_view lang);

}  // namespace quenro
