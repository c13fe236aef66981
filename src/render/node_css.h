#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/node.h"

namespace quenro {

struct Declaration {
    std::string_view property;
    std::string value;
};

// In order. A property may come twice, and the later one wins.
using Declarations = std::vector<Declaration>;

// How a node looks on a wide screen, inside a parent that lays its children out in `parent_direction`.
Declarations node_declarations(const Node& node, std::string_view parent_direction);

// Appends the node's rule and its :hover rule, each only when it has something to say.
void node_rules(std::string& css, const Node& node, std::string_view parent_direction);

}  // namespace quenro
