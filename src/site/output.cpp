/*
 * Builds finished pages by working on copies of the site's layout, so the site itself stays as it
 * was. For output, one page's nodes are joined with the layout's, then endpoints are wired,
 * collections resolved and stored files inlined, each step changing the same `Page` in place. The
 * export takes a shorter path: it hangs the pages in the layout's slot together and stops after
 * resolving, so asset references stay references.
 */
#include "site/output.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "base/text.h"
#include "site/assets.h"
#include "site/endpoints.h"
#include "site/resolve.h"
#include "site/translation.h"

namespace quenro {
namespace {

Page themed_layout(const Site& site, std::string_view name) {
    Page layout = site.layout;
    layout.name = name;
    layout.width = site.width;
    layout.tokens = site.tokens;
    return layout;
}

// On a shared id the incoming page's node replaces the one already there, so among several pages
// the last one merged wins.
void merge_nodes(Page& into, const Page& page) {
    // The ids come in order, so each goes in after the one before unless a node of the layout lies between.
    auto place = into.nodes.begin();
    for (const auto& [id, node] : page.nodes) place = std::next(into.nodes.insert_or_assign(place, id, node));
}

// A blank `head_title` counts as none: title "About" on site "Shop" gives "About · Shop".
std::string document_title(const Site& site, const SitePage& entry) {
    const auto head_title = trim(entry.head_title);
    return head_title.empty() ? fmt::format("{} · {}", entry.title, site.name) : std::string(head_title);
}

Result<void> inline_assets(const Site& site, Page& page) {
    std::size_t inlined_bytes = 0;
    map_asset_refs(page, [&](std::string_view name) {
        const auto content = asset_value(site, name);
        inlined_bytes += content.size();
        // The callback can't fail, so past the limit it hands back empty text to stop the growth,
        // and the total is checked once the walk ends. A total of exactly the limit still passes.
        return std::string(inlined_bytes > max_page_filled_bytes ? "" : content);
    });
    if (inlined_bytes > max_page_filled_bytes) return fail("a page's files are too large to put inside it");
    return {};
}

}  // namespace

Page page_in_layout(const Site& site, std::size_t index) {
    const SitePage& entry = site.pages[index];
    Page page = themed_layout(site, document_title(site, entry));
    // A map copied whole is made faster than one node at a time, and the page's nodes win over the layout's.
    NodeMap nodes = entry.page.nodes;
    nodes.merge(page.nodes);
    page.nodes = std::move(nodes);

    const Node* slot = first_of_kind(site.layout, Kind::Slot);
    // A slot that is the layout's root has no parent to be replaced in, so it stays and takes the
    // page as a child, just as the root does when there is no slot.
    if (const auto parent = slot ? parent_of(site.layout, slot->id) : std::nullopt) {
        std::ranges::replace(page.nodes.at(*parent).children, slot->id, entry.page.root);
        page.nodes.erase(slot->id);
    } else {
        page.nodes.at(page.root).children.push_back(entry.page.root);
    }
    return page;
}

Result<Page> export_layout_page(const Site& site) {
    Page page = themed_layout(site, site.name);
    for (const SitePage& entry : site.pages) merge_nodes(page, entry.page);

    if (const Node* layout_slot = first_of_kind(site.layout, Kind::Slot)) {
        const auto parent = parent_of(site.layout, layout_slot->id);
        Node& slot = page.nodes.at(layout_slot->id);
        // Here the slot stays as a box around the page roots, so it takes its parent's direction
        // to lay them out as the parent would.
        slot.layout.direction = parent ? site.layout.nodes.at(*parent).layout.direction : "column";
        for (const SitePage& entry : site.pages) slot.children.push_back(entry.page.root);
    }

    wire_page_endpoints(site.forms_url, page);
    TRY(resolve_page(site, page));
    return page;
}

Result<Page> page_for_output(const Site& site, std::size_t index) {
    Page page = page_in_layout(site, index);
    wire_page_endpoints(site.forms_url, page);
    TRY(resolve_page(site, page));
    TRY(inline_assets(site, page));
    return page;
}

Result<Page> page_for_output_in(const Site& site, std::size_t index, std::string_view lang) {
    Page page = TRY(page_for_output(site, index));
    apply_translation(site, page, lang);
    return page;
}

}  // namespace quenro
