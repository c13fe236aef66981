/*
 * Turns a site into the source files of a React project, held in memory. The layout and the pages
 * are first merged into one page, and the styles, the components and the JSX of each part are
 * drawn from that merged page. A registry built on it supplies the shared components, which get
 * files of their own. The list of names runs parallel to site.pages: the same index ties a page to
 * its source file, import, route and README row, so neither list may be reordered alone.
 */
#include "render/react/project.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/text.h"
#include "embedded/react_index.h"
#include "embedded/react_main.h"
#include "embedded/react_package.h"
#include "embedded/react_readme.h"
#include "embedded/react_vercel.h"
#include "embedded/react_vite_config.h"
#include "embedded/viewer_error_hook.h"
#include "render/archive_name.h"
#include "render/escape.h"
#include "render/fill_template.h"
#include "render/page_css.h"
#include "render/page_html.h"
#include "render/react/components.h"
#include "render/react/identifiers.h"
#include "render/react/jsx.h"
#include "render/site_script.h"
#include "render/web_fonts.h"
#include "site/assets.h"
#include "site/endpoints.h"
#include "site/output.h"
#include "site/site.h"

namespace quenro {
namespace {

std::string page_source_path(std::string_view name) {
    return fmt::format("src/pages/{}.jsx", name);
}

std::string package_json(const Site& site) {
    return fill_template(embedded::react_package, {{"name", json_string(archive_folder_name(site.name))}});
}

// One HTML document serves all routes, so the description is that of the first page, while the
// fonts, the detail marker and the 3D viewer are included as soon as the merged page needs them.
std::string index_html(const Site& site, const Page& merged) {
    std::string head;
    if (!site.pages.empty() && !site.pages.front().description.empty()) {
        append(head, R"(    <meta name="description" content=")", escape_html(site.pages.front().description),
               "\" />\n");
    }
    if (page_has_detail_views(merged)) append(head, "    ", detail_marker());

    const auto font_links = page_fonts(merged) + persian_font_link(site.lang);
    for (const auto line : split_lines(font_links)) append(head, "    ", line, "\n");
    if (first_of_kind(merged, Kind::Scene) != nullptr) {
        append(head, "    ", embedded::viewer_error_hook);
        head += "    <script type=\"module\" src=\"/qel3d/qel3d-run.js\"></script>\n";
    }

    const TextMap values = {
        {"lang_attributes", lang_attributes(site.lang)},
        {"title", escape_html(site.name)},
        {"head", head},
    };
    return fill_template(embedded::react_index, values);
}

// Both statements and jsx.text must end with a line feed if they are not empty, because the text
// that follows them starts with its own indentation.
std::string default_export(std::string_view signature, std::string_view statements, const Jsx& jsx) {
    return fmt::format("export default function {} {{\n{}  return (\n{}  )\n}}\n", signature, statements, jsx.text);
}

// Each prop gets the component's own text as its default, so a prop named title gives a line like:
// title = "Hi", within the braces. A use that leaves the prop out then shows that text.
std::string parameter_list(std::span<const Prop> props) {
    if (props.empty()) return "()";

    std::string list = "({\n";
    for (const auto& [name, node] : props) append(list, "  ", name, " = ", json_string(prop_value(*node)), ",\n");
    return list + "})";
}

// The prefix for import_lines depends on where the importing file lies: "./" here among the
// components, "./components/" in the layout and "../components/" in a page. Moving a file means
// changing its prefix.
SiteFile component_file(const Page& merged, const Component& component) {
    const auto jsx = component_to_jsx(merged, component);
    const auto signature = component.identifier + parameter_list(component.props);
    return {
        .path = fmt::format("src/components/{}.jsx", component.identifier),
        .bytes = import_lines(jsx, "./") + default_export(signature, "", jsx),
    };
}

SiteFile layout_file(const Jsx& jsx) {
    return {.path = "src/Layout.jsx",
            .bytes = import_lines(jsx, "./components/") + default_export("Layout()", "", jsx)};
}

SiteFile page_file(const std::string& name, std::string_view title, const Jsx& jsx) {
    const auto set_title = fmt::format("  useEffect(() => {{ document.title = {} }}, [])\n", json_string(title));
    return {
        .path = page_source_path(name),
        .bytes = "import { useEffect } from 'react'\n" + import_lines(jsx, "../components/") +
                 default_export(name + "()", set_title, jsx),
    };
}

// The home page becomes the index route, which has no path. Other paths lose their leading slash,
// which makes them relative to the parent route: "/about" gives path={"about"}.
std::string route(std::string_view path, std::string_view name) {
    const auto address = path == "/" ? "index" : fmt::format("path={{{}}}", json_string(trim_start(path, "/")));
    return fmt::format("          <Route {} element={{<{} />}} />\n", address, name);
}

// Both scripts begin with "(": without a semicolon, each would be read as a call of the statement before it.
std::string visitor_scripts(const Site& site, const Page& merged) {
    std::string source;
    if (page_is_animated(merged)) {
        append(source, "\n// Things marked data-anim appear as they are scrolled to.\n;", anim_script(), "\n");
    }
    // The script is included when visits are counted or when a page needs it, so QEL_HIT may be
    // set to an empty text. It is assigned ahead of the script, so that it exists once the script
    // runs.
    if (const auto hit = site_api_url(site, "hit"); !hit.empty() || page_needs_script(merged)) {
        source += "\n// Cart and order form, filter boxes, page views (sent to the Quenro server).\n";
        append(source, "window.QEL_HIT = ", json_string(hit), "\n;", site_script(), "\n");
    }
    return source;
}

std::string main_jsx(const Site& site, const Page& merged, std::span<const std::string> names) {
    std::string imports;
    std::string routes;
    for (std::size_t index = 0; index < names.size(); ++index) {
        imports += fmt::format("import {0} from './pages/{0}.jsx'\n", names[index]);
        routes += route(site.pages[index].path, names[index]);
    }
    return fill_template(embedded::react_main, {{"imports", imports}, {"routes", routes}}) +
           visitor_scripts(site, merged);
}

std::string readme(const Site& site, std::span<const std::string> names) {
    std::string rows;
    for (std::size_t index = 0; index < names.size(); ++index) {
        const SitePage& page = site.pages[index];
        rows += fmt::format("| `{}` | {} | `{}` |\n", page.path, page.title, page_source_path(names[index]));
    }
    return fill_template(embedded::react_readme, {{"name", site.name}, {"pages", rows}});
}

}  // namespace

Result<std::vector<SiteFile>> export_react_project(const Site& site) {
    // A failure leaves here, before any file is made.
    auto merged = TRY(export_layout_page(site));
    // Addresses are rewritten before anything reads the merged page, so the styles, components and
    // JSX agree on them. Vite serves "public/" from the root, hence "/images/" and not
    // "public/images/".
    map_asset_refs(merged, [](std::string_view name) { return fmt::format("/images/{}", name); });

    const auto names = page_names(site.pages);
    // The components point at nodes of the merged page and are matched by address, so that page
    // must neither change nor move from here on.
    const ComponentRegistry registry(merged, names);
    const auto jsx_from = [&](const std::string& id) { return node_to_jsx(merged, merged.nodes.at(id), registry); };

    std::vector<SiteFile> files;
    files.emplace_back("package.json", package_json(site));
    files.emplace_back("vite.config.js", std::string(embedded::react_vite_config));
    files.emplace_back("index.html", index_html(site, merged));
    files.emplace_back("src/App.css", page_css(merged));

    for (const auto& [identifier, component] : registry.components()) {
        files.push_back(component_file(merged, component));
    }
    files.push_back(layout_file(jsx_from(merged.root)));
    for (std::size_t index = 0; index < names.size(); ++index) {
        const SitePage& entry = site.pages[index];
        files.push_back(page_file(names[index], entry.title + " · " + site.name, jsx_from(entry.page.root)));
    }

    files.emplace_back("src/main.jsx", main_jsx(site, merged, names));
    // A host that reads this file answers any address without a file of its own with index.html
    // and status 200. Without it, reloading a page such as "/about" would find nothing, as that
    // route exists only in the browser.
    files.emplace_back("public/_redirects", "/*  /index.html  200\n");
    files.emplace_back("vercel.json", std::string(embedded::react_vercel));
    files.emplace_back("README.md", readme(site, names));
    return files;
}

}  // namespace quenro
