/*
 * Assembles the complete HTML document around a page's elements. `write_page_html` prepares the
 * stylesheet, estimates the size, and then appends everything to one string in document order:
 * head, elements, the caller's extra markup, scripts. The options decide which tags and scripts
 * may appear, and the tests on the page's nodes at the end decide which of them it needs. The
 * shorter entry points pass on to the same function with nearly all options at their defaults.
 */
#include "render/page_html.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.h"
#include "embedded/viewer_error_hook.h"
#include "render/escape.h"
#include "render/page_css.h"
#include "render/site_script.h"
#include "render/web_fonts.h"

namespace quenro {
namespace {

// Only the key's presence counts, so a marker with an empty value is found as well.
bool has_marker(const Page& page, std::string_view key) {
    return std::ranges::any_of(page.nodes, [&](const auto& entry) { return entry.second.data.contains(key); });
}

// Open Graph tags are named by `property`, ordinary ones by `name`; `og:title` takes the first
// form and `description` the second. The content is escaped here, so callers pass it raw.
void write_meta(std::string& html, std::string_view key, std::string_view content) {
    const std::string_view kind = key.starts_with("og:") ? "property" : "name";
    append(html, "<meta ", kind, "=\"", key, "\" content=\"", escape_html(content), "\">\n");
}

// What search engines and link previews read.
void write_listing_tags(std::string& html, const Page& page, const PageOptions& options) {
    if (!options.description.empty()) {
        write_meta(html, "description", options.description);
        write_meta(html, "og:description", options.description);
    }
    write_meta(html, "og:title", page.name);
    // The canonical address governs three tags: without it, `og:url` and `og:type` are left out
    // too.
    if (!options.canonical.empty()) {
        html += fmt::format("<link rel=\"canonical\" href=\"{}\">\n", escape_html(options.canonical));
        write_meta(html, "og:url", options.canonical);
        write_meta(html, "og:type", "website");
    }
    if (!options.og_image.empty()) write_meta(html, "og:image", options.og_image);
    for (const auto& [lang, address] : options.alternates) {
        html += fmt::format("<link rel=\"alternate\" hreflang=\"{}\" href=\"{}\">\n", escape_html(lang),
                            escape_html(address));
    }
}

void write_viewer_loader(std::string& html, const Page& page, const PageOptions& options) {
    // The test is whether a prefix is set, not whether it has text. An empty prefix still loads
    // the viewer, from the relative address `qel3d/qel3d-run.js`.
    if (!options.viewer_prefix || first_of_kind(page, Kind::Scene) == nullptr) return;

    html += embedded::viewer_error_hook;
    // Both forms run after the document is parsed, `defer` for the classic script and by default
    // for a module, so the canvases further down already exist.
    if (options.classic_viewer) {
        html += fmt::format("<script defer src=\"{}qel3d/qel3d-classic.js\"></script>\n", *options.viewer_prefix);
    } else {
        html += fmt::format("<script type=\"module\" src=\"{}qel3d/qel3d-run.js\"></script>\n", *options.viewer_prefix);
    }
}

void write_head(std::string& html, const Page& page, const PageOptions& options, std::string_view css) {
    html += "<head>\n<meta charset=\"utf-8\">\n";
    write_meta(html, "viewport", "width=device-width, initial-scale=1");
    append(html, "<title>", escape_html(page.name), "</title>\n");
    write_listing_tags(html, page, options);

    // Follows the same switch as the scripts, since a set `hit` is also what makes `write_scripts`
    // add the site script.
    if (options.scripts && !options.hit.empty()) write_meta(html, "qel-hit", options.hit);
    if (options.scripts && page_has_detail_views(page)) html += detail_marker();
    append(html, page_fonts(page), persian_font_link(options.lang));
    write_viewer_loader(html, page, options);

    append(html, "<style id=\"qel-css\">\n", css, "</style>\n");
    // The extra head markup comes last, so a style in it wins over the page's own rules of equal
    // specificity.
    append(html, options.extra_head, "</head>\n");
}

void write_scripts(std::string& html, const Page& page, const PageOptions& options) {
    if (page_is_animated(page)) append(html, "<script>", anim_script(), "</script>\n");
    // Counting page views is reason enough for the site script, even on a page with no cart,
    // filter or detail view.
    if (!options.hit.empty() || page_needs_script(page)) append(html, "<script>", site_script(), "</script>\n");
}

}  // namespace

std::string write_page_html(const Page& page, Mark mark, Links links, const PageOptions& options) {
    // In CSS this escape means "<" still, but a designer's "</style>" can no longer end the element.
    auto css = page_css(page);
    // The space after `3c` belongs to the escape and ends it. Without it, `<a` would become
    // `\3ca`, where the letter is read as another hex digit. This happens before the reserve
    // below, which thus counts the final length.
    if (css.contains('<')) css = replace_all(css, "<", "\\3c ");

    // A guess at the size that is seldom short, as growing copies the document each time.
    constexpr std::size_t usual_head_bytes = 4096;
    constexpr std::size_t usual_element_bytes = 256;
    std::string html;
    // With 10 nodes, 3000 bytes of CSS, no scripts and no extra markup, this reserves 4096 + 3000
    // + 2560 = 9656 bytes.
    html.reserve(usual_head_bytes + css.size() + options.after_body.size() + options.extra_head.size() +
                 usual_element_bytes * page.nodes.size() + (options.scripts ? site_script().size() : 0));

    append(html, "<!doctype html>\n<html ", lang_attributes(options.lang), ">\n");
    write_head(html, page, options, css);

    html += "<body>\n";
    write_node_html(page, page.root, mark, links, 0, html);
    html += options.after_body;
    if (options.scripts) write_scripts(html, page, options);
    html += "</body>\n</html>\n";
    return html;
}

std::string write_page_html_with_head(const Page& page, Mark mark, std::string_view extra_head, Links links) {
    // Everything else keeps its default: no scripts, no viewer, no description, and English as the
    // language.
    return write_page_html(page, mark, links, {.extra_head = std::string(extra_head)});
}

std::string write_page_html_plain(const Page& page, Mark mark, std::string_view extra_head) {
    return write_page_html_with_head(page, mark, extra_head, Links::AsWritten);
}

std::string lang_attributes(std::string_view lang) {
    // An empty language gives `lang="en"`, while `fa` gives `lang="fa" dir="rtl"`. The direction
    // is written for exactly `fa`.
    return fmt::format(R"(lang="{}"{})", lang.empty() ? "en" : escape_html(lang), lang == "fa" ? R"( dir="rtl")" : "");
}

bool page_has_detail_views(const Page& page) {
    return has_marker(page, "detail");
}

bool page_needs_script(const Page& page) {
    return has_marker(page, "cart") || has_marker(page, "filter") || page_has_detail_views(page);
}

bool page_is_animated(const Page& page) {
    return std::ranges::any_of(page.nodes, [](const auto& entry) { return !entry.second.animate.empty(); });
}

}  // namespace quenro
