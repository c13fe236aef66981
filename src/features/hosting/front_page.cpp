/*
 * Answers the server's root and its sitemap. The root shows the site chosen as front page, with
 * its HTML adjusted to work from there, or the server's own index page when no such site can be
 * read. Both handlers look the address up on every request, so a new choice takes effect without a
 * restart.
 */
#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/client.h"
#include "app/data_folder.h"
#include "app/server_config.h"
#include "app/sitemap.h"
#include "base/text.h"
#include "features/cloud/cloud.h"
#include "features/hosting/hosting.h"
#include "net/static_files.h"

namespace quenro::hosting {
namespace {

// The page was written to lie in its site's folder, so its relative addresses must go on starting from there.
// Links to a place on the page itself must not.
std::string moved_to_root(std::string_view page, std::string_view address) {
    // Once there is a base address, a bare "#menu" would lead to /sites/anna/bakery/#menu and
    // leave the root; "/#menu" stays on it.
    auto html = replace_all(page, R"( href="#)", R"( href="/#)");

    constexpr std::string_view head = "<head>";
    if (const auto at = html.find(head); at != std::string::npos) {
        // Placed straight after the opening tag, because a base address must precede the relative
        // addresses it is to govern. A page without a plain <head> gets none.
        html.insert(at + head.size(), fmt::format(R"(<base href="/sites/{}/">)", address));
    }
    return html;
}

DbResult<std::optional<Response>> front_site_page(AppState& state) {
    const auto address = TRY(front_page_address(state));
    const auto folder = site_dir(state.settings, address);
    if (!folder) return std::nullopt;

    auto page = read_file(*folder / "index.html");
    // A publish may have replaced the folder half way through the look-up.
    if (!page) page = read_file(*folder / "index.html");
    // No page isn't an error: the caller then falls back to the server's own index.
    if (!page) return std::nullopt;

    auto response = html_response(200, moved_to_root(*page, address));
    // Browsers may keep the page but must ask again before using it, as the root can change with a
    // publish or a new choice.
    response.headers.add("cache-control", "no-cache");
    return response;
}

Reply get_front_page(AppState& state, const Request& request) {
    if (auto elsewhere = cloud::desktop_mode_redirect(state)) return std::move(*elsewhere);
    // Comes before the front page, which would otherwise hide it; the query is passed on whole.
    if (request.query_value("reset")) return redirect_response(303, "app?" + request.query);

    if (auto page = TRY(front_site_page(state))) return std::move(*page);
    auto index = serve_file(request, state.settings.web_dir, "index.html");
    return index ? framed_only_by_own_origin(std::move(*index)) : not_found();
}

Reply get_sitemap(AppState& state, const Request& request) {
    const auto address = TRY(front_page_address(state));
    const auto folder = site_dir(state.settings, address);
    if (!folder || !is_folder(*folder)) return not_found();

    const auto& settings = state.settings;
    // Without a configured public address, the links use the origin by which this request came.
    const auto origin = settings.given_public_url.empty() ? requested_origin(request.headers) : settings.public_url;
    return sitemap_response(site_sitemap(*folder, fmt::format("{}/sites/{}/", origin, address), origin + "/"));
}

}  // namespace

void add_front_page_routes(Router& routes) {
    routes.get("/", get_front_page);
    routes.get("/sitemap.xml", get_sitemap);
}

}  // namespace quenro::hosting
