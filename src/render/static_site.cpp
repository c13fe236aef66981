#include "render/static_site.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/thread_pool.h"
#include "json/writer.h"
#include "model/model_json.h"
#include "render/escape.h"
#include "render/links.h"
#include "render/page_html.h"
#include "render/scene_config.h"
#include "render/site_script.h"
#include "site/assets.h"
#include "site/endpoints.h"
#include "site/output.h"
#include "site/resolve.h"
#include "site/site.h"
#include "site/translation.h"

namespace quenro {
namespace {

// Every document repeats the layout and the site script, and every scene its model, so a small site could otherwise
// grow into all the memory there is.
constexpr std::size_t max_export_bytes = std::size_t{2} << 30;
constexpr std::size_t max_page_text_bytes = std::size_t{256} << 20;

auto page_too_large() {
    return fail("a page would take more than 256 MB; give it less text, or smaller pictures and models");
}

auto site_too_large() {
    return fail("the pages would take more than 2 GB together; make fewer pages or languages, or a smaller layout");
}

struct Language {
    std::string code;
    std::string folder;   // Where its documents lie, seen from the site's root.
    std::string to_root;  // The way back.
};

std::vector<Language> site_languages(const Site& site) {
    std::vector<Language> languages = {{.code = site.lang}};
    for (const auto& code : site.langs) {
        if (std::ranges::find(languages, code, &Language::code) != languages.end()) continue;
        languages.push_back({.code = code, .folder = code + "/", .to_root = "../"});
    }
    return languages;
}

std::string_view language_name(std::string_view code) {
    if (code == "fa") return "فارسی";
    if (code == "zh") return "中文";
    return "English";
}

std::string language_switcher(std::span<const Alternate> versions, const Language& current) {
    std::string html =
        R"(<nav class="qel-langs" style="position:fixed;right:16px;bottom:16px;display:flex;gap:4px;padding:4px;)"
        R"(background:rgba(255,255,255,.92);border:1px solid #e5e7eb;border-radius:999px;)"
        R"(box-shadow:0 4px 14px rgba(0,0,0,.1);font:13px system-ui;z-index:50">)";
    for (const auto& [code, address] : versions) {
        const std::string_view colors = code == current.code ? "background:#111827;color:#fff;" : "color:#111827;";
        html += fmt::format(R"(<a href="{}" hreflang="{}" style="{}padding:5px 12px;border-radius:999px">{}</a>)",
                            escape_html(address), code, colors, language_name(code));
    }
    return html + "</nav>\n";
}

std::string picture_path(const Language& language, std::string_view name) {
    return fmt::format("{}images/{}", language.to_root, name);
}

// Scenes spell out a theme colour at every mention of it, and a colour is a text of any length.
std::size_t scene_bytes(const Page& page, const Scene3d& scene) {
    std::size_t bytes = escaped_html_size(json::write(scene3d_to_value(scene)));
    for (const auto* color : {&scene.color, &scene.color2, &scene.wall, &scene.floor}) {
        bytes += token_color(page, *color).size();
    }
    for (const auto& exhibit : scene.exhibits) bytes += token_color(page, exhibit.color).size();
    return bytes;
}

// What the designer's texts will take in the page's document. Escaping can make one six times as long.
std::size_t shown_bytes(const Page& page, const PageOptions& options) {
    // The head has each of these twice.
    std::size_t bytes = 2 * (escaped_html_size(page.name) + escaped_html_size(options.description));
    bytes += escaped_html_size(options.og_image);

    for (const auto& [id, node] : page.nodes) {
        for (const auto* text : {&node.text, &node.src, &node.href, &node.name, &node.animate}) {
            bytes += escaped_html_size(*text);
        }
        for (const auto& [key, value] : node.data) bytes += escaped_html_size(value);
        if (node.kind == Kind::Scene) bytes += scene_bytes(page, *node.scene);
    }
    return bytes;
}

// A page opened from disk may not fetch the files beside it, so the viewer gets its models and pictures inline.
Result<void> inline_scene_assets(const Site& site, Page& page, std::size_t room) {
    std::vector<std::string*> references;
    for (auto& [id, node] : page.nodes) {
        if (node.kind != Kind::Scene) continue;
        references.push_back(&node.src);
        for (auto& exhibit : node.scene.edit().exhibits) {
            references.insert(references.end(), {&exhibit.image, &exhibit.media});
        }
    }

    for (std::string* reference : references) {
        const auto name = asset_name(*reference);
        const auto asset = name ? site.assets.find(*name) : site.assets.end();
        if (asset == site.assets.end()) continue;

        const auto bytes = escaped_html_size(asset->second);
        if (bytes > room) return page_too_large();
        room -= bytes;
        *reference = asset->second;
    }
    return {};
}

// "~/app" means the server's own "/app". A published site lies in "/sites/" + its address.
void resolve_server_links(const Site& site, const Language& language, Page& page) {
    if (site.publish.empty()) return;

    auto to_server = language.to_root;
    for (auto folders = std::ranges::count(site.publish, '/') + 2; folders > 0; --folders) to_server += "../";

    for (auto& [id, node] : page.nodes) {
        for (std::string* address : {&node.href, &node.src}) {
            if (address->starts_with("~/")) address->replace(0, 2, to_server);
        }
    }
}

Result<Page> prepare_page(const Site& site, std::size_t index, const Language& language, const PageOptions& options) {
    auto page = page_in_layout(site, index);
    wire_page_endpoints(site.forms_url, page);
    TRY(resolve_page(site, page));
    apply_translation(site, page, language.code);

    const auto text_bytes = shown_bytes(page, options);
    if (text_bytes > max_page_text_bytes) return page_too_large();
    TRY(inline_scene_assets(site, page, max_page_text_bytes - text_bytes));
    map_asset_refs(page, [&](std::string_view name) { return picture_path(language, name); });
    resolve_server_links(site, language, page);
    return page;
}

Result<SiteFile> export_page(const Site& site, std::size_t index, const Language& language,
                             std::span<const Language> languages) {
    const SitePage& entry = site.pages[index];
    const auto file_name = page_file_link(entry.path, Links::AsFiles);
    const auto path = language.folder + file_name;
    const auto stored_share = asset_name(site.share);

    PageOptions options = {
        .lang = language.code,
        .description = entry.description,
        .og_image = stored_share ? picture_path(language, *stored_share) : site.share,
        .hit = site_api_url(site, "hit"),
        .canonical = published_page_url(site, path),
        .viewer_prefix = language.to_root,
        .scripts = true,
        .classic_viewer = true,
    };
    if (languages.size() > 1) {
        for (const auto& other : languages) {
            options.alternates.push_back({.lang = other.code, .address = language.to_root + other.folder + file_name});
        }
        options.after_body = language_switcher(options.alternates, language);
    }

    const auto page = TRY(prepare_page(site, index, language, options));
    return SiteFile{.path = path, .bytes = write_page_html(page, Mark::Off, Links::AsFiles, options)};
}

}  // namespace

Result<void> export_static_files(const Site& site, const FileSink& take, ExportThreads threads) {
    const auto languages = site_languages(site);
    const auto page_count = site.pages.size();
    const auto documents = languages.size() * page_count;
    // Every document of a site that counts its visitors carries the site script, so the total is known to pass the cap
    // as soon as what is made and what is still to come at that size would pass it.
    const auto least_document_bytes = site_api_url(site, "hit").empty() ? 0 : site_script().size();
    if (documents * least_document_bytes > max_export_bytes) return site_too_large();

    std::atomic<std::size_t> total_bytes = 0;
    std::atomic<std::size_t> passed = 0;
    const auto pass_on = [&](SiteFile file) -> Result<void> {
        const auto total = total_bytes += file.bytes.size();
        if (total + (documents - ++passed) * least_document_bytes > max_export_bytes) return site_too_large();
        return take(std::move(file));
    };

    // What each file leaves for its turn: its failure, or itself when the turn is to hand it on. Each is filled by
    // the thread that makes it and emptied by the one that takes it.
    std::vector<Result<std::optional<SiteFile>>> made(languages.size() * page_count);
    const auto make = [&](std::size_t index) {
        auto file = export_page(site, index % page_count, languages[index / page_count], languages);
        if (!file) {
            made[index] = std::unexpected(std::move(file).error());
        } else if (threads.handing == Handing::InOrder) {
            made[index] = std::optional(*std::move(file));
        } else if (auto passed = pass_on(*std::move(file)); !passed) {
            made[index] = std::unexpected(std::move(passed).error());
        }
    };
    const auto turn = [&](std::size_t index) -> Result<void> {
        auto file = TRY(std::exchange(made[index], std::optional<SiteFile>()));
        if (file) TRY(pass_on(*std::move(file)));
        return {};
    };

    Result<void> outcome;
    make_in_order(made.size(), threads.count, make, [&](std::size_t index) {
        outcome = turn(index);
        return outcome.has_value();
    });
    return outcome;
}

Result<std::vector<SiteFile>> export_static_files(const Site& site, std::size_t threads) {
    std::vector<SiteFile> files;
    TRY(export_static_files(site,
                            [&](SiteFile file) -> Result<void> {
                                // Spare capacity would double the memory that they take together.
                                file.bytes.shrink_to_fit();
                                files.push_back(std::move(file));
                                return {};
                            },
                            {.count = threads}));
    return files;
}

}  // namespace quenro
