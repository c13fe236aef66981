#include "features/projects/site_folder.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/data_folder.h"
#include "app/server_config.h"
#include "app/sitemap.h"
#include "base/clock.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "db/settings.h"
#include "features/projects/sites_index.h"
#include "net/url.h"
#include "render/bundle.h"
#include "site/endpoints.h"

namespace quenro::projects {
namespace {

constexpr std::string_view viewer_script = "qel3d-classic.js";
// The work of each page is bounded, but a small document can ask for that much on each of thousands of pages.
constexpr auto longest_rendering = std::chrono::seconds(45);

Result<Path> folder_of(const AppState& state, std::string_view address) {
    auto folder = site_dir(state.settings, address);
    if (!folder) return fail("that is no site address");
    return std::move(*folder);
}

// A front end may come without the 3D viewer. The rest of the site still works then.
std::vector<SiteFile> viewer_files(const AppState& state, const Site& site) {
    if (!site_has_scene(site)) return {};
    auto script = read_file(state.settings.web_dir / "qel3d" / viewer_script);
    if (!script) {
        log_failure("couldn't copy the 3D viewer to {}: {}", site.publish, script.error().message);
        return {};
    }
    return {{.path = std::string(viewer_script), .bytes = std::move(*script)}};
}

// What the export itself refuses is a limit of the site's. The sink's own failures are the disk's.
Result<void, WriteFailure> export_into(const AppState& state, const Path& folder, const Site& site) {
    const auto deadline = Clock::now() + longest_rendering;
    bool is_disk = false;
    const auto exported =
        export_static_site(site, viewer_files(state, site), [&](const SiteFile& file) -> Result<void> {
            if (Clock::now() > deadline) {
                return fail(
                    "its pages would take more than 45 seconds to write; make fewer pages or languages, "
                    "or a smaller layout");
            }
            const auto path = join_inside(folder, file.path);
            if (!path) return {};
            auto written = in_context(file.path, write_file(*path, file.bytes));
            is_disk = !written;
            return written;
        });
    if (!exported) return std::unexpected(WriteFailure{exported.error(), is_disk ? Cause::Disk : Cause::Limit});
    return {};
}

Result<void, WriteFailure> fill_folder(const AppState& state, const Path& folder, std::string_view site_id,
                                       const Site& site) {
    TRY(export_into(state, folder, site));
    const auto public_url = fmt::format("{}/sites/{}/", server_address(site.forms_url), site.publish);
    TRY(write_file(folder / "sitemap.xml", site_sitemap(folder, public_url)));
    TRY(write_file(folder / "robots.txt", site_robots(public_url)));
    return write_file(folder / site_marker_name, site_id);
}

// A request's host header may hold anything: a path, a user's name, or what is no host at all.
bool is_origin(std::string_view text) {
    const auto url = parse_url(text);
    return url && !url->host.empty() && url->text() == fmt::format("{}/", text);
}

std::string served_forms_url(const Settings& settings, std::string_view site_id, std::string_view own,
                             std::string_view origin) {
    const bool is_public_url_set = !settings.given_public_url.empty();
    if (!is_public_url_set && is_forms_url_of(own, site_id)) return std::string(own);

    const auto server = !is_public_url_set && is_origin(origin) ? origin : settings.public_url;
    return fmt::format("{}{}{}", server, form_route, site_id);
}

// Follows the rename that put a site's folder in place or took it away.
Result<void> finish_change(const Path& site_folder, std::string_view address) {
    if (const auto parts = split_first(address, "/")) write_sites_index(site_folder.parent_path(), parts->before);
    return sync_path(site_folder.parent_path());
}

}  // namespace

bool is_published_at(const AppState& state, std::string_view site_id, std::string_view address) {
    const auto folder = site_dir(state.settings, address);
    return folder && read_file(*folder / site_marker_name).value_or("") == site_id;
}

Result<void, WriteFailure> write_site(AppState& state, std::string_view site_id, Site& site, std::string_view address,
                                      std::string_view origin) {
    site.publish = address;
    site.forms_url = served_forms_url(state.settings, site_id, site.forms_url, origin);
    const auto home = front_page_address(state);
    if (!home)
        return std::unexpected(WriteFailure({"couldn't read the front page's address: " + home.error().message}));
    if (*home == address && site.forms_url.contains(form_route)) {
        site.home_url = fmt::format("{}/", server_address(site.forms_url));
    }

    const auto live = TRY(folder_of(state, address));
    const auto staged = TRY(TemporaryFolder::make_in(live.parent_path()));
    TRY(fill_folder(state, staged.path(), site_id, site));

    // Otherwise a power cut could leave a marker beside empty pages, which no start would repair.
    TRY(sync_tree(staged.path()));
    TRY(replace_folder(staged.path(), live));
    return finish_change(live, address);
}

Result<void> remove_site_folder(const AppState& state, std::string_view address) {
    const auto live = TRY(folder_of(state, address));
    const auto bin = TRY(TemporaryFolder::make_in(live.parent_path()));
    TRY(rename_path(live, bin.path() / live.filename()));
    return finish_change(live, address);
}

}  // namespace quenro::projects
