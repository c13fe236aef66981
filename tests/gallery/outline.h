#pragma once

// Short views of a page's tree, for tests to compare.

#include <string>
#include <string_view>
#include <vector>

#include "model/page.h"

namespace quenro::gallery {

// In display order.
inline std::vector<Node> nodes_named(const Page& page, std::string_view name) {
    std::vector<Node> nodes;
    for (const std::string& id : subtree_ids(page, page.root)) {
        if (page.nodes.at(id).name == name) nodes.push_back(page.nodes.at(id));
    }
    return nodes;
}

// One field of each of those nodes.
inline std::vector<std::string> each_named(const Page& page, std::string_view name, std::string Node::* field) {
    std::vector<std::string> values;
    for (const Node& node : nodes_named(page, name)) values.push_back(node.*field);
    return values;
}

// The names of the children of the first node called `name`.
inline std::vector<std::string> child_names(const Page& page, std::string_view name) {
    const Node parent = nodes_named(page, name).at(0);
    std::vector<std::string> names;
    for (const std::string& id : parent.children) names.push_back(page.nodes.at(id).name);
    return names;
}

// The nodes called `name`, as in "Menu > /menu, Instagram": each one's text, and its target if it has one.
inline std::string links_named(const Page& page, std::string_view name) {
    std::string links;
    for (const Node& node : nodes_named(page, name)) {
        links += (links.empty() ? "" : ", ") + node.text + (node.href.empty() ? "" : " > " + node.href);
    }
    return links;
}

}  // namespace quenro::gallery
