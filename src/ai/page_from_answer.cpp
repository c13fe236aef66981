/*
 * Builds a page tree from a flat list of nodes that name their parents by key. All nodes enter the
 * page first, under new ids, and are linked only afterwards, so a child may come before its parent
 * in the answer. The linked tree is then brought into the shape a page needs: words leave the
 * boxes, the root becomes a box, and `repair_page` has the last word.
 */
#include "ai/page_from_answer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ai/flat_node.h"
#include "ai/trimmed_text.h"
#include "base/text.h"
#include "model/names.h"

namespace quenro::ai {
namespace {

constexpr uint64_t narrowest_page = 320;
constexpr uint64_t widest_page = 3840;

// How the nodes of an answer refer to each other. A key is the answer's name for a node; an id is the page's.
struct Family {
    struct Entry {
        std::string id;
        std::string parent_key;
    };
    std::vector<Entry> entries;  // in the answer's order
    TextMap id_by_key;
};

Tokens read_theme(const json::Value& answer) {
    Tokens tokens{.font = trimmed_text(answer["font"])};
    for (const auto& colour : answer["colors"].items()) {
        const auto name = slugify(trimmed_text(colour["name"]));
        const auto value = trimmed_text(colour["value"]);
        // Of two colours whose names give the same slug, the later one wins.
        if (!name.empty() && !value.empty()) tokens.colors[name] = value;
    }
    return tokens;
}

Page empty_page(const json::Value& answer) {
    const auto name = trimmed_text(answer["name"]);
    // A width of 100 becomes 320 and one of 10000 becomes 3840, so the cast to 32 bits below loses
    // nothing.
    const auto width = std::clamp(answer["width"].u64_or(default_page_width), narrowest_page, widest_page);
    return {
        .name = name.empty() ? "From a screenshot" : name,
        .width = static_cast<uint32_t>(width),
        .tokens = read_theme(answer),
        .next = 1,
    };
}

std::string insert_node(Page& page, Node node) {
    // `id` is a copy, so it stays usable after the node with the same string has been moved into
    // the map.
    auto id = node.id = next_node_id(page);
    page.nodes.emplace(id, std::move(node));
    return id;
}

Family insert_nodes(Page& page, const json::Array& flat_nodes) {
    Family family;
    for (size_t position = 0; position < flat_nodes.size(); ++position) {
        const auto& flat = flat_nodes[position];
        auto key = trimmed_text(flat["id"]);
        // A node without a key is named by its position, "#2" for the third, so that several of
        // them don't count as duplicates of each other.
        if (key.empty()) key = fmt::format("#{}", position);
        if (family.id_by_key.contains(key)) continue;

        const auto id = insert_node(page, node_from_flat(flat));
        family.id_by_key.emplace(std::move(key), id);
        family.entries.push_back({.id = id, .parent_key = trimmed_text(flat["parent"])});
    }
    return family;
}

// The nodes that name no parent or, when all name one, those whose parent isn't there.
std::vector<std::string> root_candidates(const Family& family) {
    std::vector<std::string> parentless;
    std::vector<std::string> orphans;
    for (const auto& [id, parent_key] : family.entries) {
        // No key in the map is empty, so a node that names no parent always gets past this test.
        if (!family.id_by_key.contains(parent_key)) (parent_key.empty() ? parentless : orphans).push_back(id);
    }
    return parentless.empty() ? orphans : parentless;
}

void link_nodes(Page& page, const Family& family) {
    const auto candidates = root_candidates(family);
    // A single candidate is the root itself. Two parentless sections get a new root above them,
    // and so does an answer without any candidate, as when A and B name each other as parent.
    page.root = candidates.size() == 1 ? candidates.front() : insert_node(page, {.name = "page"});

    for (const auto& [id, parent_key] : family.entries) {
        // A lone orphan chosen as the root would otherwise be put under the root, and so become
        // its own child.
        if (id == page.root) continue;
        const auto parent = text_at(family.id_by_key, parent_key);
        // Entries are taken in the answer's order, which gives siblings that order too.
        node_by_id(page, parent.empty() || parent == id ? page.root : parent)->children.push_back(id);
    }
}

// A box shows no words of its own, so they become its first child.
void move_words_out_of_boxes(Page& page) {
    // The boxes are gathered before a node is added, so the loop above never walks a growing map.
    // The pointers are used while nodes are added, so the map has to keep its nodes in place.
    std::vector<Node*> boxes;
    for (auto& [id, node] : page.nodes) {
        if (node.kind == Kind::Box && !is_blank(node.text)) boxes.push_back(&node);
    }

    for (Node* box : boxes) {
        const auto words = add_node(page, std::nullopt, Kind::Text, "text");
        page.nodes.at(words).text = std::exchange(box->text, {});
        box->children.insert(box->children.begin(), words);
    }
}

void shape_root(Node& root) {
    root.kind = Kind::Box;
    // Only a missing direction is filled in; one that the answer chose stays.
    if (root.layout.direction.empty()) root.layout.direction = "column";
    root.style.width = "fill";
}

}  // namespace

Result<Page> page_from_answer(const json::Value& answer) {
    const auto* flat_nodes = answer["nodes"].as_array();
    if (flat_nodes == nullptr) return fail("the answer has no nodes");
    if (flat_nodes->empty()) return fail("nothing was found in the picture");

    Page page = empty_page(answer);
    link_nodes(page, insert_nodes(page, *flat_nodes));
    move_words_out_of_boxes(page);
    shape_root(page.nodes.at(page.root));
    // Nodes that form a loop are still in the page here, though nothing links them to the root.
    repair_page(page);
    return page;
}

}  // namespace quenro::ai
