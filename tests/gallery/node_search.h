#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/page.h"

namespace quenro::gallery {

// A field of every node of that name, from the top of the page down.
inline std::vector<std::string> each_named(const Page& page, std::string_view name, std::string Node::* field) {
    std::vector<std::string> values;
    for (const std::string& id : subtree_ids(page, page.root)) {
        const Node& node = *node_by_id(page, id);
        if (node.name == name) values.push_back(node.*field);
    }
    return values;
}

}  // namespace quenro::gallery
