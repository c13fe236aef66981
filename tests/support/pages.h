#pragma once

// Page trees for tests, written and read back in a line of text.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "model/page.h"

namespace quenro {

// One node a row, its id and then its children's: {"r a b", "a", "b"}. The first is the root, each is a box named
// like its id, and nothing is checked.
inline Page page_of(std::initializer_list<std::string_view> rows) {
    Page page;
    for (const auto row : rows) {
        const auto words = split_words(row);
        const std::string id(words.front());
        page.nodes[id] = {.id = id, .name = id, .children = {words.begin() + 1, words.end()}};
        if (page.root.empty()) page.root = id;
    }
    return page;
}

// The tree below a node, as "r(a(c) b)", each node shown by the given field.
inline std::string outline(const Page& page, std::string Node::* label, const std::string& id) {
    const Node& node = page.nodes.at(id);
    std::vector<std::string> children;
    children.reserve(node.children.size());
    for (const std::string& child : node.children) children.push_back(outline(page, label, child));
    return children.empty() ? node.*label : node.*label + "(" + join(children, " ") + ")";
}

inline std::string outline(const Page& page, std::string Node::* label = &Node::id) {
    return outline(page, label, page.root);
}

// Boxes "c0", "c1", ..., each listing the next `listings` times.
inline Page chain_page(std::size_t length, std::size_t listings = 1) {
    Page page{.root = "c0"};
    for (std::size_t place = 0; place < length; ++place) {
        const std::string id = "c" + std::to_string(place);
        page.nodes[id].id = id;
        if (place + 1 < length) page.nodes[id].children.assign(listings, "c" + std::to_string(place + 1));
    }
    return page;
}

}  // namespace quenro
