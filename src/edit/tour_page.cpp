/*
 * Builds a gallery page out of what another page shows. build_tour_page prepares a working copy of
 * the page, with its layout applied and its content resolved, and collect_exhibits walks that copy
 * in tree order. Each image or shape found becomes an exhibit, captioned from the headings and
 * texts near it. The exhibits then move into the single scene of a new page. The site is only
 * read, so adding the page to it is up to the caller.
 */
#include "edit/tour_page.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text.h"
#include "model/builder.h"
#include "site/endpoints.h"
#include "site/output.h"
#include "site/resolve.h"

namespace quenro::edit {
namespace {

constexpr std::size_t max_exhibits = 24;
constexpr int caption_search_levels = 3;
// Shorter texts are labels and prices, which describe nothing.
constexpr std::size_t min_caption_chars = 13;

std::optional<Exhibit> exhibit_of(const Node& node) {
    // An image whose source begins with "crop:" fails this test and the next, so it isn't
    // exhibited.
    if (node.kind == Kind::Image && !node.src.empty() && !node.src.starts_with("crop:")) {
        return Exhibit{.kind = "picture", .image = node.src};
    }

    const auto shape = strip_prefix(node.src, "shape:");
    // The kind is tested first because `scene` is dereferenced only for a Scene node. A
    // walk-through scene is left out, so a gallery never becomes an exhibit in another.
    if (node.kind != Kind::Scene || !shape || node.scene->walk) return std::nullopt;
    return Exhibit{
        .kind = "object",
        .shape = std::string(*shape),
        .color = node.scene->color.empty() ? "#c084fc" : node.scene->color,
    };
}

// Takes the title and the text from the closest surroundings of the node that have either.
void add_caption(Exhibit& exhibit, const Page& page, const Node& shown) {
    std::optional<std::string> around = shown.id;
    // Level 0 searches the parent's subtree, and each further level goes one ancestor up, three at
    // most. The search stops after the first level that gives a title or a text, so the two come
    // from the same surroundings: a heading found beside the picture isn't joined by a text from
    // farther away.
    for (int level = 0; level < caption_search_levels && exhibit.title.empty() && exhibit.text.empty(); ++level) {
        around = parent_of(page, *around);
        if (!around) break;

        for (const std::string& id : subtree_ids(page, *around)) {
            const Node& node = page.nodes.at(id);
            // The first heading in tree order wins. One with an empty text leaves the title empty,
            // so the next is tried.
            if (node.kind == Kind::Heading && exhibit.title.empty()) exhibit.title = node.text;
            if (node.kind == Kind::Text && exhibit.text.empty() && count_chars(node.text) >= min_caption_chars) {
                exhibit.text = node.text;
            }
        }
    }
    // Without a heading nearby, the node's own name serves as the title, even if a text was found.
    if (exhibit.title.empty()) exhibit.title = shown.name;
}

std::vector<Exhibit> collect_exhibits(const Page& page) {
    std::vector<Exhibit> exhibits;
    for (const std::string& id : subtree_ids(page, page.root)) {
        const Node& node = page.nodes.at(id);
        if (auto exhibit = exhibit_of(node)) {
            add_caption(*exhibit, page, node);
            exhibits.push_back(*std::move(exhibit));
        }
        // Tested after every node, so the list can't pass the limit, and exhibits later in the
        // page are dropped.
        if (exhibits.size() == max_exhibits) break;
    }
    return exhibits;
}

}  // namespace

Result<Page> build_tour_page(const Site& site, std::size_t index) {
    Page shown = page_in_layout(site, index);
    wire_page_endpoints(site.forms_url, shown);
    // Exhibits are collected only after this step, so they hold the resolved sources and texts
    // instead of those stored in the site.
    TRY(resolve_page(site, shown));

    auto exhibits = collect_exhibits(shown);
    if (exhibits.empty()) return fail("this page has no pictures or 3D objects to show in a gallery");

    Page tour = new_page(site.pages[index].title + " — 3D", site.width);
    root_node(tour).set_padding(0).set_gap(0);
    NodeBuilder(tour, add_node(tour, tour.root, Kind::Scene, "gallery"))
        .set_src("room:gallery")
        .set_height("calc(100vh - 80px)")
        .set_scene({.walk = true, .exhibits = std::move(exhibits)});
    return tour;
}

}  // namespace quenro::edit
