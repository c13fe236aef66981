#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/files.h"
#include "base/heap.h"
#include "base/log.h"
#include "base/text.h"
#include "cli/commands.h"
#include "cli/web_folder.h"
#include "gallery/starter_site.h"
#include "render/bundle.h"
#include "site/endpoints.h"
#include "site/parse.h"

namespace quenro {
namespace {

// A generous guess at what a document's records and its exported pages take together.
constexpr std::size_t memory_per_document_byte = 32;

using Exporter = Result<Bundle> (*)(const Site& site, std::span<const SiteFile> viewer_files);
// The same files, one at a time, so that a large site's pages needn't all be in memory together.
using StreamingExporter = Result<void> (*)(const Site& site, std::span<const SiteFile> viewer_files,
                                           const FileSink& take);

auto cannot(std::string_view action, const Path& path, const Error& reason) {
    return fail(fmt::format("couldn't {} {}: {}", action, path.string(), reason.message));
}

Result<Site> find_site(std::string_view key_or_file) {
    if (auto starter = gallery::starter_site(key_or_file)) return std::move(*starter);

    const auto text = read_file(key_or_file);
    if (!text) {
        return fail(fmt::format("{}: no starter has that key, and as a file: {}", key_or_file, text.error().message));
    }

    expect_heap_growth(text->size() * memory_per_document_byte);
    auto site = parse_site(*text);
    if (!site) return cannot("read", key_or_file, site.error());
    return site;
}

// "shop, forms and chat"
std::string listed(std::span<const std::string_view> names) {
    if (names.size() < 2) return join(names, "");
    return fmt::format("{} and {}", join(names.first(names.size() - 1), ", "), names.back());
}

// An export keeps the document's server. A starter has none, and its exported cart and forms would fail unseen.
void warn_of_no_server(const Site& site) {
    if (!site_api_url(site, "hit").empty()) return;
    const auto services = server_services(site);
    if (services.empty()) return;
    log_line(stderr, "quenro: ",
             fmt::format("nothing will answer this export's {}, as the site names no server for them (no forms_url); "
                         "a published project's document, as GET /api/projects/ID gives it, names its server",
                         listed(services)));
}

Result<std::vector<SiteFile>> read_viewer_files(const Path& web_folder) {
    std::vector<SiteFile> files;
    for (const auto& path : list_folder(web_folder / "qel3d")) {
        if (!is_file(path)) continue;

        auto bytes = read_file(path);
        if (!bytes) return cannot("read", path, bytes.error());
        files.push_back({.path = path.filename(), .bytes = std::move(*bytes)});
    }
    return files;
}

Result<void> write_archive(const Path& path, Bundle bundle) {
    const auto archive = TRY(bundle_zip(std::move(bundle)));
    if (const auto written = replace_file(path, archive); !written) return cannot("write", path, written.error());
    return {};
}

Result<void> write_into_folder(const Path& folder, const SiteFile& file) {
    const auto path = join_inside(folder, file.path);
    if (!path) return cannot("write", file.path, {"not a usable file name"});
    if (const auto written = write_file(*path, file.bytes); !written) return cannot("write", *path, written.error());
    return {};
}

Result<void> write_folder(const Path& folder, const Bundle& bundle) {
    for (const auto& file : bundle.files) TRY(write_into_folder(folder, file));
    return {};
}

// An archive needs all its files at once; a folder takes each as soon as it is made, when the exporter can give
// them so. Then a failure part of the way leaves the files made before it, as a failed write always has.
Result<void> run_export(Arguments arguments, Exporter exporter, StreamingExporter streaming = nullptr) {
    const auto site = TRY(find_site(arguments[0]));
    const auto out = arguments[1];
    warn_of_no_server(site);

    std::vector<SiteFile> viewer_files;
    if (site_has_scene(site)) viewer_files = TRY(read_viewer_files(web_folder(arguments, 2)));

    if (out.ends_with(".zip")) return write_archive(out, TRY(exporter(site, viewer_files)));
    if (streaming) return streaming(site, viewer_files, [&](SiteFile file) { return write_into_folder(out, file); });
    return write_folder(out, TRY(exporter(site, viewer_files)));
}

// A command has the machine to itself, so every core makes pages.
Result<Bundle> static_site_on_every_core(const Site& site, std::span<const SiteFile> viewer_files) {
    return static_site_bundle(site, viewer_files, std::thread::hardware_concurrency());
}

Result<void> export_static_site_on_every_core(const Site& site, std::span<const SiteFile> viewer_files,
                                              const FileSink& take) {
    // Files of a folder may be written in any order, several at once.
    return export_static_site(site, viewer_files, take,
                              {.count = std::thread::hardware_concurrency(), .handing = Handing::AsMade});
}

}  // namespace

Result<void> run_html(Arguments arguments) {
    return run_export(arguments, static_site_on_every_core, export_static_site_on_every_core);
}

Result<void> run_react(Arguments arguments) {
    return run_export(arguments, react_project_bundle);
}

}  // namespace quenro
