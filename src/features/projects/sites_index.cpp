/*
 * Builds the page that lists a designer's sites from what is on disk: the folders that hold a
 * marker file, each linked under the title found in its own index.html. Nothing is remembered
 * between calls, so a call after a folder has appeared or gone is enough to bring the list up to
 * date.
 */
#include "features/projects/sites_index.h"

#include <span>
#include <string>

#include <fmt/format.h>

#include "app/data_folder.h"
#include "base/log.h"
#include "base/text.h"
#include "embedded/sites_index_html.h"
#include "render/escape.h"
#include "render/fill_template.h"

namespace quenro::projects {
namespace {

// As the page has it, so escaped already.
std::string home_page_title(const Path& site_folder) {
    const auto page = read_file(site_folder / "index.html").value_or("");
    const auto opened = split_first(page, "<title>");
    if (!opened) return "";
    // Without a closing tag, find gives npos and the rest of the page is taken.
    return std::string(opened->after.substr(0, opened->after.find("</title>")));
}

std::string sites_index_links(std::span<const Path> site_folders, std::string_view designer) {
    std::string links;
    for (const auto& folder : site_folders) {
        const auto name = escape_html(lossy_utf8(folder.filename().native()));
        const auto title = home_page_title(folder);
        // The title goes in unescaped because it was cut from finished HTML. Folder "tea" of
        // designer "ann", with no title, gives a link to tea/ that reads "tea" and "/ann/tea/".
        links += fmt::format(R"(<a href="{0}/"><b>{1}</b><span>/{2}/{0}/</span></a>)", name,
                             title.empty() ? name : title, escape_html(designer));
    }
    return links;
}

}  // namespace

std::vector<Path> list_site_folders(const Path& sites_folder) {
    auto folders = list_folder(sites_folder);
    // write_site puts the marker into its staged folder before the rename, so the marker alone
    // would list sites that aren't in place yet.
    std::erase_if(folders,
                  [](const Path& folder) { return is_temporary(folder) || !is_file(folder / site_marker_name); });
    return folders;
}

void write_sites_index(const Path& sites_folder, std::string_view designer) {
    const auto sites = list_site_folders(sites_folder);
    const auto page = fill_template(embedded::sites_index_html,
                                    {{"designer", escape_html(designer)},
                                     {"count", sites.size() == 1 ? "1 site" : fmt::format("{} sites", sites.size())},
                                     {"links", sites_index_links(sites, designer)}});

    // After a crash the start writes every list again, and most are as they were.
    const auto file = sites_folder / "index.html";
    if (read_file(file).value_or("") == page) return;
    if (const auto written = replace_file(file, page); !written) {
        log_failure("couldn't write the list of {}'s sites: {}", designer, written.error().message);
    }
}

}  // namespace quenro::projects
