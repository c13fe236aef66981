#include "model/page.h"

#include <algorithm>
#include <limits>
#include <ranges>
#include <span>
#include <unordered_set>
#include <utility>

#include "base/number.h"
#include "base/text.h"

namespace quenro {
namespace {

std::string_view id_prefix(const Page& page) {
    return page.prefix.empty() ? std::string_view("n") : page.prefix;
}

Node default_node(Kind kind) {
    switch (kind) {
        case Kind::Box: return {.layout = {.direction = "column", .gap = 8, .padding = {12, 12, 12, 12}}};
        case Kind::Text: return {.text = "Text"};
        case Kind::Heading: return {.text = "Heading", .level = 2};
        case Kind::Button: return {.text = "Button", .layout = {.padding = {10, 18, 10, 18}}, .style = {.radius = 8}};
        case Kind::Input:
            return {
                .text = "Type here",
                .layout = {.padding = {10, 12, 10, 12}},
                .style = {.radius = 8, .border = "1px solid #d0d5dd"},
            };
        case Kind::Image: return {.style = {.width = "240px", .height = "160px"}};
        case Kind::Icon: return {.text = "★"};
        case Kind::Link: return {.text = "Link"};
        case Kind::Scene: return {.src = "shape:knot", .style = {.width = "fill", .height = "420px"}};
        case Kind::Video: return {.style = {.width = "560px", .height = "315px"}};
        case Kind::Divider:
        case Kind::Slot: break;
    }
    return {};
}

// Calls `visit` with each node's key and depth, in pre-order. It keeps its own stack, as a page may be of any depth.
template <class Visit>
void walk(const Page& page, std::string_view start, Visit visit) {
    struct Step {
        const Node* node;
        std::size_t next_child = 0;
    };
    std::vector<Step> path;
    std::unordered_set<const Node*> on_path;

    const auto enter = [&](std::string_view id) {
        const auto entry = page.nodes.find(id);
        if (entry == page.nodes.end() || !on_path.insert(&entry->second).second) return;
        path.push_back({.node = &entry->second});
        visit(entry->first, path.size());
    };

    enter(start);
    while (!path.empty()) {
        auto& [node, next_child] = path.back();
        if (next_child < node->children.size()) {
            enter(node->children[next_child++]);
        } else {
            on_path.erase(node);
            path.pop_back();
        }
    }
}

// A page's nodes by their place in id order, with each one's children by place too, so that a walk over them
// compares no ids. It holds the page's map entries: they must stay while it lasts.
class DenseTree {
public:
    static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();  // a child that names no node

    explicit DenseTree(Page& page) {
        entries_.reserve(page.nodes.size());
        for (auto entry = page.nodes.begin(); entry != page.nodes.end(); ++entry) entries_.push_back(entry);
        index_ids();
        first_child_.reserve(entries_.size() + 1);
        for (const auto entry : entries_) {
            first_child_.push_back(children_.size());
            for (const std::string& child : entry->second.children) children_.push_back(rank_of(child));
        }
        first_child_.push_back(children_.size());
    }

    std::uint32_t size() const { return static_cast<std::uint32_t>(entries_.size()); }
    NodeMap::iterator entry(std::uint32_t rank) const { return entries_[rank]; }

    std::uint32_t rank_of(std::string_view id) const {
        for (std::size_t slot = slot_of(id);; slot = (slot + 1) & mask_) {
            const std::uint32_t rank = slots_[slot];
            if (rank == none || entries_[rank]->first == id) return rank;
        }
    }

    // In the order of the node's `children`, missing ones included.
    std::span<const std::uint32_t> children(std::uint32_t rank) const {
        return std::span(children_).subspan(first_child_[rank], first_child_[rank + 1] - first_child_[rank]);
    }

    // Counts the nodes from `start` on as a pre-order walk meets them, and gives each the count at its last meeting,
    // or 0 when the walk never meets it. A child that is on the way down to it is passed over.
    std::vector<std::uint32_t> number_in_pre_order(std::uint32_t start) const {
        std::vector<std::uint32_t> numbers(entries_.size());
        if (start == none) return numbers;

        struct Step {
            std::uint32_t rank;
            std::size_t next_child = 0;
        };
        std::vector<Step> path;
        std::vector<bool> on_path(entries_.size());
        std::uint32_t count = 0;
        const auto enter = [&](std::uint32_t rank) {
            if (rank == none || on_path[rank]) return;
            on_path[rank] = true;
            path.push_back({.rank = rank});
            numbers[rank] = ++count;
        };

        enter(start);
        while (!path.empty()) {
            auto& [rank, next_child] = path.back();
            if (const auto below = children(rank); next_child < below.size()) {
                enter(below[next_child++]);
            } else {
                on_path[rank] = false;
                path.pop_back();
            }
        }
        return numbers;
    }

private:
    std::size_t slot_of(std::string_view id) const { return std::hash<std::string_view>()(id) & mask_; }

    // An open table at most half full, so that an id is found at about its first slot.
    void index_ids() {
        std::size_t size = 2;
        while (size < 2 * entries_.size()) size *= 2;
        slots_.assign(size, none);
        mask_ = size - 1;
        for (std::uint32_t rank = 0; rank < entries_.size(); ++rank) {
            auto slot = slot_of(entries_[rank]->first);
            while (slots_[slot] != none) slot = (slot + 1) & mask_;
            slots_[slot] = rank;
        }
    }

    std::vector<NodeMap::iterator> entries_;
    std::vector<std::uint32_t> slots_;
    std::size_t mask_ = 0;
    std::vector<std::size_t> first_child_;
    std::vector<std::uint32_t> children_;
};

// 1 to `count` in the byte order of their decimal digits: 1, 10, 100, ..., 11, ..., 2, 20, ...
std::vector<std::uint32_t> numbers_in_text_order(std::uint32_t count) {
    std::vector<std::uint32_t> order;
    order.reserve(count);
    std::uint64_t number = 1;
    while (order.size() < count) {
        order.push_back(static_cast<std::uint32_t>(number));
        if (number * 10 <= count) {
            number *= 10;
        } else {
            while (number % 10 == 9 || number + 1 > count) number /= 10;
            ++number;
        }
    }
    return order;
}

// The places of the numbered nodes, in the order of their new ids, so that each can go in at the end of a map.
// In a tree every node is met once, so the numbers run from 1 without gaps and their order is known at once.
std::vector<std::uint32_t> ranks_in_order_of_new_ids(std::span<const std::uint32_t> numbers,
                                                     std::span<const std::string> new_ids) {
    std::vector<std::uint32_t> ranks;
    std::uint32_t highest = 0;
    for (std::uint32_t rank = 0; rank < numbers.size(); ++rank) {
        if (numbers[rank] == 0) continue;
        ranks.push_back(rank);
        highest = std::max(highest, numbers[rank]);
    }
    if (highest != ranks.size()) {
        std::ranges::sort(ranks, std::less<>(), [&](std::uint32_t rank) -> std::string_view { return new_ids[rank]; });
        return ranks;
    }

    std::vector<std::uint32_t> rank_by_number(highest + 1);
    for (const std::uint32_t rank : ranks) rank_by_number[numbers[rank]] = rank;
    for (std::size_t place = 0; const std::uint32_t number : numbers_in_text_order(highest)) {
        ranks[place++] = rank_by_number[number];
    }
    return ranks;
}

void add_missing_root(Page& page) {
    if (page.nodes.contains(page.root)) return;

    page.root = next_node_id(page);
    const auto ids = std::views::keys(page.nodes);
    Node root{.id = page.root, .name = "page", .layout = {.direction = "column"}, .children = {ids.begin(), ids.end()}};
    page.nodes.emplace(page.root, std::move(root));
}

// A node that is listed twice stays with the parent that claims it first, and later siblings claim first.
// Gives whether the root reaches each node, by its place in id order.
std::vector<bool> prune_to_tree(const DenseTree& tree, std::uint32_t root) {
    std::vector<bool> claimed(tree.size());
    std::vector<std::uint32_t> waiting = {root};
    claimed[root] = true;

    while (!waiting.empty()) {
        const std::uint32_t parent = waiting.back();
        waiting.pop_back();

        auto& children = tree.entry(parent)->second.children;
        std::size_t kept = 0;
        const auto ranks = tree.children(parent);
        for (std::size_t place = 0; place < ranks.size(); ++place) {
            const std::uint32_t child = ranks[place];
            if (child == DenseTree::none || claimed[child]) continue;
            claimed[child] = true;
            if (kept != place) children[kept] = std::move(children[place]);
            ++kept;
            waiting.push_back(child);
        }
        children.resize(kept);
    }
    return claimed;
}

// The number after the id prefix, when the id has one.
std::optional<std::uint32_t> id_number(std::string_view id, std::string_view prefix) {
    const auto digits = strip_prefix(id, prefix);
    return digits ? parse_integer<std::uint32_t>(*digits) : std::nullopt;
}

// Drops the nodes that the root doesn't reach, gives the rest their keys as ids, and raises the counter past them,
// in one pass.
void keep_claimed(Page& page, const DenseTree& tree, const std::vector<bool>& claimed) {
    std::uint32_t highest = 0;
    for (std::uint32_t rank = 0; rank < tree.size(); ++rank) {
        const auto entry = tree.entry(rank);
        if (!claimed[rank]) {
            page.nodes.erase(entry);
            continue;
        }
        entry->second.id = entry->first;
        highest = std::max(highest, id_number(entry->first, id_prefix(page)).value_or(0));
    }
    page.next = std::max(page.next, highest + 1);
}

}  // namespace

Page new_page(std::string_view name, std::uint32_t width) {
    Page page{.name = std::string(name), .width = width, .next = 1};
    page.root = add_node(page, std::nullopt, Kind::Box, "page");
    page.nodes.at(page.root).style = {.width = "fill", .height = "fill"};
    return page;
}

std::string next_node_id(Page& page) {
    std::string id;
    do {
        const std::uint32_t number = std::max(page.next, 1U);
        id = std::string(id_prefix(page)) + std::to_string(number);
        page.next = number + 1;
    } while (page.nodes.contains(id));
    return id;
}

std::string add_node(Page& page, std::optional<std::string_view> parent, Kind kind, std::string_view name) {
    std::string id = next_node_id(page);
    Node node = default_node(kind);
    node.id = id;
    node.kind = kind;
    node.name = name;

    if (Node* holder = parent ? node_by_id(page, *parent) : nullptr) holder->children.push_back(id);
    page.nodes.emplace(id, std::move(node));
    return id;
}

Node* node_by_id(Page& page, std::string_view id) {
    return const_cast<Node*>(node_by_id(std::as_const(page), id));
}

const Node* node_by_id(const Page& page, std::string_view id) {
    const auto entry = page.nodes.find(id);
    return entry == page.nodes.end() ? nullptr : &entry->second;
}

const Node* first_of_kind(const Page& page, Kind kind) {
    for (const Node& node : std::views::values(page.nodes)) {
        if (node.kind == kind) return &node;
    }
    return nullptr;
}

std::vector<std::string> subtree_ids(const Page& page, std::string_view id) {
    std::vector<std::string> ids;
    walk(page, id, [&](const std::string& key, std::size_t) { ids.push_back(key); });
    return ids;
}

std::optional<std::string> parent_of(const Page& page, std::string_view id) {
    for (const auto& [key, node] : page.nodes) {
        if (std::ranges::find(node.children, id) != node.children.end()) return key;
    }
    return std::nullopt;
}

TextMap parents_of(const Page& page) {
    TextMap parents;
    for (const auto& [key, node] : page.nodes) {
        for (const std::string& child : node.children) parents.try_emplace(child, key);
    }
    return parents;
}

std::size_t page_depth(const Page& page) {
    std::size_t deepest = 0;
    walk(page, page.root, [&](const std::string&, std::size_t depth) { deepest = std::max(deepest, depth); });
    return deepest;
}

void reprefix_page(Page& page, std::string_view prefix) {
    const DenseTree tree(page);
    const auto root = tree.rank_of(page.root);
    const auto numbers = tree.number_in_pre_order(root);

    std::vector<std::string> new_ids(tree.size());
    for (std::uint32_t rank = 0; rank < tree.size(); ++rank) {
        if (numbers[rank] != 0) new_ids[rank] = std::string(prefix) + std::to_string(numbers[rank]);
    }
    const auto kept = ranks_in_order_of_new_ids(numbers, new_ids);

    // The entries move over one by one, and the tree can look up no id meanwhile.
    NodeMap renamed;
    for (const std::uint32_t rank : kept) {
        auto entry = page.nodes.extract(tree.entry(rank));
        Node& node = entry.mapped();
        entry.key() = node.id = new_ids[rank];
        std::size_t place = 0;
        for (const std::uint32_t child : tree.children(rank)) {
            if (child != DenseTree::none && numbers[child] != 0) node.children[place++] = new_ids[child];
        }
        node.children.resize(place);
        renamed.insert(renamed.end(), std::move(entry));
    }

    page.root = root == DenseTree::none ? std::string() : new_ids[root];
    page.nodes = std::move(renamed);
    page.prefix = prefix;
    page.next = static_cast<std::uint32_t>(kept.size() + 1);
}

void repair_page(Page& page) {
    add_missing_root(page);
    const DenseTree tree(page);
    keep_claimed(page, tree, prune_to_tree(tree, tree.rank_of(page.root)));
    if (page.width == 0) page.width = default_page_width;
}

}  // namespace quenro
