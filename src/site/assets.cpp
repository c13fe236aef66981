/*
 * Turns asset names into references and back, and finds or rewrites the references in a site. One
 * walk over a page's nodes serves both uses: whether the page is const decides if a scene is only
 * read or opened for editing. Text without the asset prefix is passed over and stays as it is.
 */
#include "site/assets.h"

#include <ranges>
#include <vector>

#include "base/text.h"

namespace quenro {
namespace {

const std::vector<Exhibit>& exhibits_of(const Node& node) {
    return node.scene->exhibits;
}

// Picked when the page may change. It calls `edit`, so look through the const `scene` first, as
// the walk does.
std::vector<Exhibit>& exhibits_of(Node& node) {
    return node.scene.edit().exhibits;
}

// Calls `visit` with every text of the page's nodes that may be an asset reference.
void for_each_source(auto& page, auto visit) {
    for (auto& node : std::views::values(page.nodes)) {
        visit(node.src);
        // Otherwise a page that is changed would give each of its nodes a scene.
        if (node.scene->exhibits.empty()) continue;
        for (auto& exhibit : exhibits_of(node)) {
            visit(exhibit.image);
            visit(exhibit.media);
        }
    }
}

}  // namespace

std::string asset_reference(std::string_view name) {
    return std::string(asset_scheme).append(name);
}

std::optional<std::string_view> asset_name(std::string_view reference) {
    return strip_prefix(reference, asset_scheme);
}

std::string_view asset_value(const Site& site, std::string_view name) {
    return text_at(site.assets, name);
}

std::set<std::string, std::less<>> collect_asset_names(const Site& site) {
    std::set<std::string, std::less<>> names;
    const auto collect = [&](std::string_view reference) {
        if (const auto name = asset_name(reference)) names.emplace(*name);
    };

    collect(site.share);
    for_each_source(site.layout, collect);
    for (const SitePage& entry : site.pages) for_each_source(entry.page, collect);
    for (const Collection& table : site.collections) {
        for (const Item& item : table.items) {
            // Every value is tried, whatever the kind of its field, since the prefix alone marks a
            // reference. The set keeps a repeated name once.
            for (const std::string& value : std::views::values(item)) collect(value);
        }
    }
    return names;
}

void map_asset_refs(Page& page, const std::function<std::string(std::string_view name)>& address_of) {
    for_each_source(page, [&](std::string& reference) {
        // `name` points into `reference`, which stays intact until `address_of` has returned a
        // string of its own.
        if (const auto name = asset_name(reference)) reference = address_of(*name);
    });
}

}  // namespace quenro
