/*
 * Cuts a subtree out of a page as a separate `Page`, and copies such a part into a page under new
 * ids. Copying within one page joins the two: the subtree is first extracted, so insert_part reads
 * from the part while it adds nodes to the page. A copy comes back without a parent, and the
 * caller has to list it in one.
 */
#include "edit/parts.h"

#include <unordered_set>

namespace quenro::edit {

std::optional<Page> extract_part(const Page& page, std::string_view id) {
    if (!node_by_id(page, id)) return std::nullopt;

    Page part{.root = std::string(id)};
    for (const std::string& member : subtree_ids(page, id)) part.nodes.emplace(member, page.nodes.at(member));
    return part;
}

std::string insert_part(Page& page, const Page& part, std::string_view start) {
    struct Task {
        const Node* original;
        std::string* new_id;  // where the copy's parent lists it
    };
    std::string top_id;
    std::vector<Task> waiting = {{.original = node_by_id(part, start), .new_id = &top_id}};
    // Nodes are claimed when a parent lists them, so a child listed twice, shared by two parents
    // or lying on a cycle is copied once and the walk ends.
    std::unordered_set<const Node*> claimed = {waiting.front().original};

    while (!waiting.empty()) {
        const auto [original, new_id] = waiting.back();
        waiting.pop_back();

        std::vector<const Node*> children;
        for (const std::string& id : original->children) {
            const Node* child = node_by_id(part, id);
            if (child && claimed.insert(child).second) children.push_back(child);
        }

        *new_id = next_node_id(page);
        Node& copy = page.nodes[*new_id] = *original;
        copy.id = *new_id;
        // Sized once, before pointers to the elements are handed out, because a later resize could
        // leave them dangling.
        copy.children.resize(children.size());
        // Pushed last to first, so the first child is popped first and new ids are given out in
        // reading order.
        for (std::size_t place = children.size(); place-- > 0;) {
            waiting.push_back({.original = children[place], .new_id = &copy.children[place]});
        }
    }
    return top_id;
}

std::string copy_subtree(Page& page, std::string_view id) {
    // The id must exist in the page, since value() throws on an empty optional.
    return insert_part(page, extract_part(page, id).value(), id);
}

std::vector<std::string> copy_subtrees(Page& page, std::span<const std::string> ids) {
    std::vector<std::string> copies(ids.begin(), ids.end());
    for (std::string& id : copies) id = copy_subtree(page, id);
    return copies;
}

}  // namespace quenro::edit
