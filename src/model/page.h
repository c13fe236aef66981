#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/node.h"
#include "model/style.h"

namespace quenro {

inline constexpr std::uint32_t default_page_width = 1280;

// Nodes by id, in byte order: "n10" comes before "n2". A node stays at its address while others come and go.
using NodeMap = std::map<std::string, Node, std::less<>>;

// A tree of nodes, kept flat. After `repair_page` every id equals its key, the root exists, and every other node
// is listed by exactly one parent and can be reached from the root.
struct Page {
    std::string name;
    std::uint32_t width = 0;  // design width in CSS pixels
    Tokens tokens;
    std::string root;
    NodeMap nodes;
    std::uint32_t next = 0;  // the number that the next new id tries first
    std::string prefix;      // of new ids; empty means "n"

    bool operator==(const Page&) const = default;
};

// A page holding only its root box, "n1".
Page new_page(std::string_view name, std::uint32_t width);

// An id that no node of the page has. Advances `page.next` past it.
std::string next_node_id(Page& page);

// Adds a node with the editor's defaults for its kind as the last child of `parent`, and returns its id.
// Without a parent in the page the node stays unattached, and the next repair drops it.
std::string add_node(Page& page, std::optional<std::string_view> parent, Kind kind, std::string_view name);

// Null when the page has no such node.
Node* node_by_id(Page& page, std::string_view id);
const Node* node_by_id(const Page& page, std::string_view id);

// The first node of that kind in id order, or null.
const Node* first_of_kind(const Page& page, Kind kind);

// The node and all below it, in pre-order; empty for an unknown id. Meant for repaired pages: elsewhere a node
// appears once for each listing, and a loop is cut where it closes.
std::vector<std::string> subtree_ids(const Page& page, std::string_view id);

// The first node in id order that lists `id`. Scans the whole page: in a loop, use `parents_of`.
std::optional<std::string> parent_of(const Page& page, std::string_view id);

// What `parent_of` gives for every listed id, by child id.
TextMap parents_of(const Page& page);

// The number of nodes on the longest way down from the root of a repaired page.
std::size_t page_depth(const Page& page);

// Numbers the nodes afresh in pre-order, `prefix` + 1 onwards, and drops those that the root does not reach.
void reprefix_page(Page& page, std::string_view prefix);

// Makes any page a well-formed tree, dropping what it cannot place. A missing root is replaced by a box that lists
// every node. Repairing twice changes nothing.
void repair_page(Page& page);

}  // namespace quenro
