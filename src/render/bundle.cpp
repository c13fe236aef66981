/*
 * Gathers a site's exported files, its pictures and the 3D viewer into downloads, as plain HTML or
 * as a React project. Both kinds share `add_media`, which is told the folder that becomes the
 * site's root, and both archives end in `bundle_zip`. `export_static_site` hands the HTML files to
 * a sink instead, with no folder or archive around them.
 */
#include "render/bundle.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "render/archive_name.h"
#include "render/asset_files.h"
#include "render/react/project.h"
#include "render/static_site.h"
#include "render/zip.h"
#include "site/site.h"
#include "site/translation.h"

namespace quenro {
namespace {

// Adds what the pages load, below the folder that becomes the site's root.
void add_media(Bundle& bundle, std::string_view root, const Site& site, std::span<const SiteFile> viewer_files) {
    for (auto& [name, bytes] : asset_files(site)) {
        bundle.files.push_back({.path = fmt::format("{}images/{}", root, name), .bytes = std::move(bytes)});
    }
    // Looking for a 3D block walks every node of the site.
    if (viewer_files.empty() || !site_has_scene(site)) return;

    // These bytes are copied and not moved, because the span belongs to the caller.
    for (const auto& [name, bytes] : viewer_files) {
        bundle.files.push_back({.path = fmt::format("{}qel3d/{}", root, name), .bytes = bytes});
    }
}

// Vite refuses to build a project whose index.html names a module that isn't there.
void keep_viewer_place(Bundle& project) {
    // This must match the path that `add_media` builds for "qel3d-run.js" below "public/". The
    // search then finds a viewer that was added before, and leaves it alone.
    const std::string path = "public/qel3d/qel3d-run.js";
    if (std::ranges::find(project.files, path, &SiteFile::path) != project.files.end()) return;

    project.files.push_back({
        .path = path,
        .bytes =
            "// Exported without the 3D viewer. To show the 3D blocks, copy Quenro's qel3d folder over this one.\n",
    });
}

}  // namespace

bool site_has_scene(const Site& site) {
    const auto has_scene = [](const Page& page) { return first_of_kind(page, Kind::Scene) != nullptr; };
    return has_scene(site.layout) || std::ranges::any_of(site.pages, has_scene, &SitePage::page);
}

// The suffix keeps the two downloads of one site apart: "My Shop" unpacks into "my-shop-html" here
// and into "my-shop" as a React project.
Result<Bundle> static_site_bundle(const Site& site, std::span<const SiteFile> viewer_files, std::size_t threads) {
    auto pages = TRY(export_static_files(site, threads));
    Bundle bundle = {.folder = archive_folder_name(site.name) + "-html", .files = std::move(pages)};
    add_media(bundle, "", site, viewer_files);
    return bundle;
}

// Pages go to `take` as the exporter hands them over, but the media are first collected in memory.
// After an error, the files taken so far stay with the receiver.
Result<void> export_static_site(const Site& site, std::span<const SiteFile> viewer_files, const FileSink& take,
                                ExportThreads threads) {
    TRY(export_static_files(site, take, threads));

    Bundle media;
    add_media(media, "", site, viewer_files);
    for (auto& file : media.files) TRY(take(std::move(file)));
    return {};
}

Result<Bundle> react_project_bundle(const Site& site, std::span<const SiteFile> viewer_files) {
    auto sources = TRY(export_react_project(site));
    Bundle bundle = {.folder = archive_folder_name(site.name), .files = std::move(sources)};
    // Vite copies what is in "public" to the root of the built site, so "public/images/a.png" is
    // served as "images/a.png".
    add_media(bundle, "public/", site, viewer_files);
    if (site_has_scene(site)) keep_viewer_place(bundle);
    return bundle;
}

// Works on its own copy of the bundle, so the paths can change in place: "index.html" in "my-shop"
// becomes "my-shop/index.html".
Result<std::string> bundle_zip(Bundle bundle) {
    for (auto& file : bundle.files) file.path.insert(0, bundle.folder + "/");
    return zip_store(bundle.files);
}

Result<std::string> static_site_zip(const Site& site, std::span<const SiteFile> viewer_files) {
    return bundle_zip(TRY(static_site_bundle(site, viewer_files)));
}

Result<std::string> react_project_zip(const Site& site, std::span<const SiteFile> viewer_files) {
    return bundle_zip(TRY(react_project_bundle(site, viewer_files)));
}

// Passes no viewer files, so a site with 3D blocks gets the note from `keep_viewer_place` as its
// script.
Result<std::string> react_project_zip_in(const Site& site, std::string_view lang) {
    return react_project_zip(site_in_language(site, lang));
}

}  // namespace quenro
