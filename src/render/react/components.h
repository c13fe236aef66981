#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/page.h"

namespace quenro {

// A text or picture that each use of a component supplies for itself.
struct Prop {
    std::string name;
    const Node* node;  // Where it shows; `prop_value` of this node is its value.
};

// A component, or one use of it with the values to pass.
struct Component {
    std::string identifier;
    const Node* root;
    std::vector<Prop> props;  // In the order of the tree.
};

// A picture's address, or any other node's text.
const std::string& prop_value(const Node& node);

// The reusable parts that the designer named, each modelled on its first use in the page. One inside another stays a
// piece of the outer one. The page must outlive the registry and stay unchanged.
class ComponentRegistry {
public:
    using Components = std::map<std::string, Component, std::less<>>;

    // No component gets one of the `page_names`, or the name of anything else that its users import.
    ComponentRegistry(const Page& page, std::span<const std::string> page_names);

    // By identifier.
    const Components& components() const { return components_; }

    // The node as a use of its component; none unless all in which it differs from the first use can go into props.
    std::optional<Component> use_for(const Node& node) const;

private:
    std::string identifier_of(const Node& node) const;
    void register_below(const Node& parent);

    const Page& page_;
    std::set<std::string, std::less<>> taken_names_;
    Components components_;
};

}  // namespace quenro
