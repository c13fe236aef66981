#include "app/sitemap.h"

#include <fmt/format.h>

#include "base/text.h"
#include "net/media_type.h"
#include "render/escape.h"

namespace quenro {

std::string site_sitemap(const Path& site_folder, std::string_view public_url, std::string_view home_url) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";

    for (const auto& file : list_files_below(site_folder)) {
        auto page = file.lexically_relative(site_folder);
        if (page.extension() != ".html" || is_one_of(page.begin()->native(), {"images", "qel3d"})) continue;

        if (page.filename() == "index.html") page.remove_filename();
        const auto root = page.empty() && !home_url.empty() ? home_url : public_url;
        append(xml, "<url><loc>", escape_html(root), escape_html(page.native()), "</loc></url>\n");
    }
    return xml + "</urlset>\n";
}

Response sitemap_response(std::string sitemap) {
    return content_response(200, std::string(media_type_of("sitemap.xml")), std::move(sitemap));
}

std::string site_robots(std::string_view public_url) {
    return fmt::format("User-agent: *\nAllow: /\nSitemap: {}sitemap.xml\n", public_url);
}

}  // namespace quenro
