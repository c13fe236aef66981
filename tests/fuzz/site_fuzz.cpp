// Whatever `parse_site` accepts is stable when stored and read again, and every page of it prepares to a sound tree.
// What the direct reader takes, the tree reader reads to the same site.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include "site/output.h"
#include "site/parse.h"
#include "site/site_json.h"

namespace quenro {
namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "not true: %s\n", what);
    std::abort();
}

// Sound means that the root exists, each node is filed under its own id, and `like` and `children`
// name nodes of the same page.
void check_tree(const Page& page) {
    require(page.nodes.contains(page.root), "the root exists");

    // The root counts as placed from the start, so a node that lists it as a child fails. So does
    // a child listed twice, as in {b, b}: the second insert returns false. The views point into
    // `page`, which outlives the set.
    std::set<std::string_view> placed = {page.root};
    for (const auto& [id, node] : page.nodes) {
        require(node.id == id, "an id is its key");
        require(node.like.empty() || page.nodes.contains(node.like), "a copy's original exists");
        for (const auto& child : node.children) {
            require(page.nodes.contains(child), "a child exists");
            require(placed.insert(child).second, "a node has one parent");
        }
    }
}

void check_site(const Site& site) {
    const auto again = parse_site(write_site_json(site));
    require(again && *again == site, "a stored site reads back the same");

    std::set<std::string_view> files;
    for (std::size_t index = 0; index < site.pages.size(); ++index) {
        const std::string_view path = site.pages[index].path;
        // "/" is counted as "/index", so a site with pages at both paths fails here: they would
        // claim one file.
        require(files.insert(path == "/" ? "/index" : path).second, "a page has a file of its own");
        // A page that can't be prepared is passed over; only a prepared one has its tree checked.
        if (const auto page = page_for_output_in(site, index, "zh")) check_tree(*page);
    }
    if (const auto page = export_layout_page(site)) check_tree(*page);
}

}  // namespace
}  // namespace quenro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The comparison runs one way: text that the direct reader refuses may still be read through
    // the tree. `parse_site` then gets the same text in either case.
    if (const auto direct = quenro::read_site_directly(text)) {
        const auto tree = quenro::read_site_through_tree(text);
        quenro::require(tree && *tree == *direct, "both readers read the same site");
    }
    const auto site = quenro::parse_site(text);
    if (site) quenro::check_site(*site);
    return 0;
}
