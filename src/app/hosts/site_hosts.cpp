#include "app/hosts/site_hosts.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/client.h"
#include "app/data_folder.h"
#include "app/hosts/hosts.h"
#include "app/published_files.h"
#include "app/sitemap.h"
#include "base/text.h"
#include "net/url.h"

namespace quenro {
namespace {

// What a published page may call or load on its own host.
constexpr std::string_view visitor_services[] = {
    "/api/chat/", "/api/form/", "/api/hit/", "/api/order/", "/api/search/", "/api/shop/", "/api/social/", "/download/",
};

bool is_visitor_service(std::string_view path) {
    return std::ranges::any_of(visitor_services, [&](std::string_view service) { return path.starts_with(service); });
}

// Where a page's links to the server itself end up when the page lies at the root of a host.
bool is_server_link(std::string_view path) {
    return path == "/app" || path == "/admin.html" || path.starts_with("/sites/");
}

Task<Response> list_pages(Path folder, std::string root) {
    co_return sitemap_response(site_sitemap(folder, root));
}

// The folder's own sitemap names the site's address under "/sites/". Listing the pages is too slow for an event thread.
Handoff sitemap_for_host(AppState& state, Path folder) {
    auto endpoint = [folder = std::move(folder)](const Request& request) {
        return list_pages(folder, requested_origin(request.headers) + "/");
    };
    return {.endpoint = std::move(endpoint), .pool = &state.workers};
}

// For a path that names no file of the site.
Response answer_in_place_of_file(const Settings& settings, const Request& request, const Path& folder) {
    const std::string_view path = request.path;
    if (is_server_link(path)) {
        if (settings.given_public_url.empty()) return not_found();
        const auto query = request.query.empty() ? "" : "?" + request.query;
        return redirect_response(307, settings.public_url + request.path + query);
    }
    if (path.contains('.') || path.starts_with("/api/")) return not_found();

    // Further down, the home page's relative links would lead nowhere.
    if (path.substr(1).contains('/')) return redirect_response(307, "/");
    return serve_site_file(request, folder, "index.html").value_or(not_found());
}

}  // namespace

std::optional<Dispatch> route_by_host(AppState& state, Request& request) {
    const auto address = address_at_host(state, request.headers.get("host").value_or(""));
    const auto folder = address ? site_dir(state.settings, *address) : std::nullopt;
    if (!folder) return std::nullopt;

    if (request.path == "/robots.txt" && is_folder(*folder)) {
        return text_response(200, site_robots(requested_origin(request.headers) + "/"));
    }
    if (request.path == "/sitemap.xml" && is_folder(*folder)) return sitemap_for_host(state, *folder);

    if (auto file = serve_site_file(request, *folder, percent_decode(request.path))) return std::move(*file);
    if (!is_visitor_service(request.path)) return answer_in_place_of_file(state.settings, request, *folder);

    request.headers.remove("cookie");
    return std::nullopt;
}

}  // namespace quenro
