/*
 * Finds the parts of a page that can become React components and tells whether another node can be
 * written as a use of one. The registry walks the tree once, on construction, and models each
 * component on the first node with its identifier. `use_for` then compares a node's subtree with
 * that model and, if only props differ, returns a copy pointing at the node's own values. Both
 * sides list their props in the same tree order, and that is what pairs them up.
 */
#include "render/react/components.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "model/names.h"
#include "render/element.h"
#include "render/react/identifiers.h"

namespace quenro {
namespace {

bool is_prop(const Node& node) {
    return !node.text.empty() || (node.kind == Kind::Image && !node.src.empty());
}

// Adds a node before its children, depth first. Two interchangeable subtrees therefore give lists
// of equal length and order.
void collect_props(const Page& page, const Node& node, std::vector<const Node*>& props) {
    if (is_prop(node)) props.push_back(&node);
    for (const auto& child : node.children) collect_props(page, page.nodes.at(child), props);
}

std::vector<const Node*> prop_nodes(const Page& page, const Node& root) {
    std::vector<const Node*> props;
    collect_props(page, root, props);
    return props;
}

// `prop_names` returns one name per node in the same order, so both lists share an index. The
// names are moved out, each being used once.
Component make_component(const Page& page, std::string identifier, const Node& root) {
    const auto nodes = prop_nodes(page, root);
    auto names = prop_names(nodes);

    Component component = {.identifier = std::move(identifier), .root = &root};
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        component.props.push_back({.name = std::move(names[index]), .node = nodes[index]});
    }
    return component;
}

// What a component has built in, beside its look. A use that differed here would get the first use's behaviour.
bool behaves_alike(const Node& left, const Node& right) {
    // If only one side were a prop, the two lists would differ in length and the pairing by index
    // in `use_for` would break.
    if (left.kind != right.kind || is_prop(left) != is_prop(right)) return false;
    if (left.href != right.href || left.new_tab != right.new_tab || left.form != right.form) return false;
    if (left.data != right.data) return false;

    // A picture's address may differ because it is passed as a prop, so only the placeholder state
    // must agree. Addresses of scenes and videos are compared since they are built into the
    // component.
    switch (left.kind) {
        case Kind::Image: return is_placeholder(left) == is_placeholder(right);
        case Kind::Input: return input_field_name(left) == input_field_name(right);
        case Kind::Scene: return left.src == right.src && left.scene == right.scene;
        case Kind::Video: return left.src == right.src;
        default: return true;
    }
}

// Whether two subtrees have the same shape and behave alike at every node.
bool interchangeable(const Page& page, const Node& left, const Node& right) {
    const auto children_match = [&](const std::string& left_id, const std::string& right_id) {
        return interchangeable(page, page.nodes.at(left_id), page.nodes.at(right_id));
    };
    // `equal` also fails when the numbers of children differ, and it compares them in order, so
    // the same children rearranged don't match.
    return behaves_alike(left, right) && std::ranges::equal(left.children, right.children, children_match);
}

}  // namespace

const std::string& prop_value(const Node& node) {
    return node.kind == Kind::Image ? node.src : node.text;
}

ComponentRegistry::ComponentRegistry(const Page& page, std::span<const std::string> page_names)
    : page_(page), taken_names_(page_names.begin(), page_names.end()) {
    // The names must all be taken before `register_below` runs, because it chooses identifiers by
    // looking at this set.
    taken_names_.insert({"Link", "Outlet", "Layout"});
    register_below(page.nodes.at(page.root));
}

std::optional<Component> ComponentRegistry::use_for(const Node& node) const {
    if (node.component.empty()) return std::nullopt;
    const auto entry = components_.find(identifier_of(node));
    if (entry == components_.end() || !interchangeable(page_, *entry->second.root, node)) return std::nullopt;

    // The copy keeps the first use's prop names and changes only the nodes. If `title` was "A"
    // there and the text here is "B", the use passes "B" as `title`.
    Component use = entry->second;
    use.root = &node;
    const auto nodes = prop_nodes(page_, node);
    for (std::size_t index = 0; index < nodes.size(); ++index) use.props[index].node = nodes[index];
    return use;
}

std::string ComponentRegistry::identifier_of(const Node& node) const {
    // Page names end in "Page" or a digit, so this can't run into another of them.
    const auto name = component_name(node.component);
    // A component that comes out as `Layout` meets a taken name and becomes `LayoutPart`.
    return taken_names_.contains(name) ? name + "Part" : name;
}

void ComponentRegistry::register_below(const Node& parent) {
    for (const auto& id : parent.children) {
        const Node& node = page_.nodes.at(id);
        const auto identifier = node.component.empty() ? std::string() : identifier_of(node);
        // A new component isn't searched further, so the parts inside it stay within it. Below an
        // unnamed node or a repeated use the search goes on, and a named part found there can
        // still be registered.
        if (identifier.empty() || components_.contains(identifier)) {
            register_below(node);
        } else {
            components_.emplace(identifier, make_component(page_, identifier, node));
        }
    }
}

}  // namespace quenro
