#pragma once

#include <set>
#include <string>
#include <string_view>

#include "model/page.h"
#include "render/react/components.h"

namespace quenro {

// What a function component returns, indented to stand inside its `return (`, and the names it needs for that.
struct Jsx {
    std::string text;
    std::set<std::string> router_names;
    std::set<std::string> components;
};

// A node and all below it, using the registry's components wherever they fit. A slot becomes the router's outlet.
Jsx node_to_jsx(const Page& page, const Node& root, const ComponentRegistry& registry);

// The body of a component: its props stand for its texts and pictures, and all else is written out.
Jsx component_to_jsx(const Page& page, const Component& component);

// The imports that the JSX needs and an empty line, or nothing. `prefix` leads to the folder of the components.
std::string import_lines(const Jsx& jsx, std::string_view prefix);

}  // namespace quenro
