/*
 * Derives a site's addresses from its forms URL, by cutting it at the form route: the server
 * stands before it, the site's id after it. The same file tells which server services a site
 * needs, by asking each node of the layout and the pages. Where the route isn't found, most
 * addresses come out empty, and callers take that as having none.
 */
#include "site/endpoints.h"

#include <algorithm>
#include <ranges>

#include <fmt/format.h>

#include "base/text.h"
#include "model/names.h"

namespace quenro {
namespace {

constexpr std::string_view index_file = "index.html";

// HOST, the form route and ID become HOST/api/chat/ID for the service "chat".
std::string service_url(std::string_view forms_url, std::string_view service) {
    const auto halves = split_first(forms_url, form_route);
    return halves ? fmt::format("{}/api/{}/{}", halves->before, service, halves->after) : "";
}

// Always one that the form route takes: a refused post would lose the visitor's message.
std::string form_slug(std::string_view form) {
    const std::string slug = slugify(form);
    // Every name that leaves an empty slug shares the address "form".
    return slug.empty() ? "form" : slug.substr(0, max_form_slug_length);
}

std::string form_address(std::string_view forms_url, std::string_view form) {
    // After "@" comes a full address, used word for word even when the site has no forms URL.
    if (const auto own_address = strip_prefix(form, "@")) return std::string(*own_address);
    return forms_url.empty() ? "" : fmt::format("{}/{}", trim_end(forms_url, "/"), form_slug(form));
}

// The site script opens the cart, a shop account and the chat from links to these places.
bool uses_shop(const Node& node) {
    return node.cart || node.href.ends_with("#cart") || node.href.ends_with("#account");
}

// A form with an address of its own posts elsewhere, so it doesn't count as a use of this server.
bool posts_form_here(const Node& node) {
    return node.kind == Kind::Box && !node.form.empty() && !node.form.starts_with('@');
}

bool opens_chat(const Node& node) {
    return node.href.ends_with("#chat");
}

struct ServerService {
    std::string_view name;
    bool (*is_used_by)(const Node& node);
};

constexpr ServerService server_service_table[] = {
    {.name = "shop", .is_used_by = uses_shop},
    {.name = "forms", .is_used_by = posts_form_here},
    {.name = "chat", .is_used_by = opens_chat},
};

bool is_used_in(const Site& site, const ServerService& service) {
    const auto uses = [&](const Page& page) {
        return std::ranges::any_of(std::views::values(page.nodes), service.is_used_by);
    };
    return uses(site.layout) || std::ranges::any_of(site.pages, uses, &SitePage::page);
}

}  // namespace

std::string_view server_address(std::string_view forms_url) {
    // Without the route, `find` gives `npos` and the whole text comes back, unlike the empty
    // result of `service_url`.
    return forms_url.substr(0, forms_url.find(form_route));
}

bool is_forms_url_of(std::string_view forms_url, std::string_view site_id) {
    const auto halves = split_first(forms_url, form_route);
    // An empty id matches nothing, not even a forms URL that ends right after the route.
    return halves && !site_id.empty() && halves->after == site_id;
}

void wire_page_endpoints(std::string_view forms_url, Page& page) {
    const std::string social_url = service_url(forms_url, "social");
    for (Node& node : std::views::values(page.nodes)) {
        // An empty address is never written, so the scene is not opened for editing and keeps the
        // `social` it had.
        if (node.kind == Kind::Scene && node.scene->walk && !social_url.empty()) node.scene.edit().social = social_url;
        // Replaces any link that the box had, even by the empty text when there is no address to
        // post to.
        if (node.kind == Kind::Box && !node.form.empty()) node.href = form_address(forms_url, node.form);
    }
}

std::string site_api_url(const Site& site, std::string_view service) {
    return service_url(site.forms_url, service);
}

std::vector<std::string_view> server_services(const Site& site) {
    std::vector<std::string_view> used;
    for (const auto& service : server_service_table) {
        if (is_used_in(site, service)) used.push_back(service.name);
    }
    return used;
}

std::string published_page_url(const Site& site, std::string_view file_name) {
    // Only the top index page has the home address; "blog/index.html" goes on below.
    if (file_name == index_file && !site.home_url.empty()) return site.home_url;

    const auto halves = split_first(site.forms_url, form_route);
    if (!halves || site.publish.empty()) return "";

    const auto folder = strip_suffix(file_name, index_file);
    // "blog/index.html" becomes "blog/" and "index.html" the empty text, but "myindex.html" keeps
    // its full name, as "my" is no folder.
    const bool is_index = folder && (folder->empty() || folder->ends_with('/'));
    return fmt::format("{}/sites/{}/{}", halves->before, site.publish, is_index ? *folder : file_name);
}

}  // namespace quenro
