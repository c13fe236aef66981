#include "app/sitemap.h"

#include <fmt/format.h>

#include "base/text.h"
#include "render/escape.h"

namespace quenro {

std::string site_sitemap(const Path& site_folder, std::string_view public_url) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";

    for (const auto& file : list_files_below(site_folder)) {
        auto page = file.lexically_relative(site_folder);
        if (page.extension() != ".html" || is_one_of(page.begin()->native(), {"images", "qel3d"})) continue;

        if (page.filename() == "index.html") page.remove_filename();
        append(xml, "<url><loc>", escape_html(public_url), escape_html(page.native()), "</loc></url>\n");
    }
    return xml + "</urlset>\n";
}

std::string site_robots(std::string_view public_url) {
    return fmt::format("User-agent: *\nAllow: /\nSitemap: {}sitemap.xml\n", public_url);
}

}  // namespace quenro
