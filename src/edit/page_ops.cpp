/*
 * Applies one editing command to a page and gives back the id of the node to select, if any.
 * `apply_page_op` finds the command by name and runs it on a copy, which replaces the page only
 * after the repair and the depth check. The commands turn ids into nodes and a `Place` in the
 * parent's list of children, then change the links between them.
 */
#include "edit/page_ops.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <ranges>
#include <span>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "base/text.h"
#include "edit/parts.h"
#include "edit/reorder.h"
#include "edit/set_path.h"
#include "json/writer.h"
#include "model/model_json.h"
#include "site/parse.h"

namespace quenro::edit {
namespace {

// A position among a node's children.
struct Place {
    // Commands keep this pointer while they add nodes to the page, so `Page::nodes` must be a
    // container that doesn't move its elements when it grows.
    Node* parent;
    std::size_t index;

    Place next() const { return {.parent = parent, .index = index + 1}; }

    // This and `remove` need the index of an existing child; only `insert` takes one past the end.
    std::string& entry() const { return parent->children[index]; }

    void remove() const { parent->children.erase(parent->children.begin() + static_cast<std::ptrdiff_t>(index)); }

    // An index past the end appends. Gives the id back.
    std::string insert(std::string id) const {
        auto& children = parent->children;
        // With 3 children, index 1 puts the id second, and `at_end` becomes min(`at_end`, 3) = 3,
        // the end of the list.
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(std::min(index, children.size())), id);
        return id;
    }
};

constexpr std::size_t at_end = std::numeric_limits<std::size_t>::max();

// The node that the command's member `key` names.
Result<Node*> require_node(Page& page, const json::Value& op, std::string_view key) {
    const std::string id = op[key].string_or();
    Node* node = node_by_id(page, id);
    if (!node) return fail("no node " + id);
    return node;
}

// Where the node is listed; none for the root.
std::optional<Place> place_of(Page& page, const Node& node) {
    const auto parent_id = parent_of(page, node.id);
    if (!parent_id) return std::nullopt;

    Node& parent = page.nodes.at(*parent_id);
    const auto position = std::ranges::find(parent.children, node.id) - parent.children.begin();
    return Place{.parent = &parent, .index = static_cast<std::size_t>(position)};
}

// `refusal` is what the user is told when the command is aimed at the root, which has no place to
// work on.
Result<Place> require_place(Page& page, const Node& node, const char* refusal = "no parent") {
    const auto place = place_of(page, node);
    if (!place) return fail(refusal);
    return *place;
}

// Where something new goes: only boxes hold other things, so it goes beside any other node.
Result<Place> destination(Page& page, const json::Value& op) {
    Node* target = TRY(require_node(page, op, "parent"));
    if (target->kind == Kind::Box) return Place{.parent = target, .index = op["index"].u64_or(at_end)};
    // For a target at index 2 of its parent this gives index 3 there, and the command's own
    // "index" isn't used.
    return TRY(require_place(page, *target)).next();
}

struct PartRefusals {
    const char* missing;
    const char* malformed;
};

// Copies the command's part into the page and returns the id of its top node.
Result<std::string> take_in_part(Page& page, const json::Value& op, PartRefusals refusals) {
    if (!op.contains("part")) return fail(refusals.missing);

    const auto part = page_from_value(op["part"]);
    if (!part) return fail(fmt::format("{}: {}", refusals.malformed, part.error().message));
    // A part can be read without error and still name a root that isn't among its nodes.
    if (!part->nodes.contains(part->root)) return fail(refusals.malformed);
    return insert_part(page, *part, part->root);
}

// The commands only link and unlink nodes: the repair that follows them drops what is no longer reached.

Result<Selection> set_field(Page& page, const json::Value& op) {
    const std::string id = op["id"].string_or();
    const std::string path = op["path"].string_or();
    if (id.empty()) {
        TRY(set_page_path(page, {}, path, op["value"], {"nodes", "root", "next", "prefix"}));
        return std::nullopt;
    }

    // Called for its check alone: an unknown id has to fail before it becomes part of a path.
    TRY(require_node(page, op, "id"));
    TRY(set_page_path(page, {"nodes", id}, path, op["value"], {"id", "children"}));
    return id;
}

Result<Selection> add(Page& page, const json::Value& op) {
    const Place place = TRY(destination(page, op));
    // A missing or unknown kind gives a box.
    const Kind kind = kind_from_str(to_lower(op["kind"].string_or())).value_or(Kind::Box);
    const std::string name = op["name"].string_or();
    return place.insert(add_node(page, std::nullopt, kind, name.empty() ? kind_name(kind) : name));
}

Result<Selection> paste(Page& page, const json::Value& op) {
    const Place place = TRY(destination(page, op));
    return place.insert(TRY(take_in_part(page, op, {.missing = "nothing to paste", .malformed = "not a copied part"})));
}

Result<Selection> replace(Page& page, const json::Value& op) {
    const auto place = place_of(page, *TRY(require_node(page, op, "id")));
    // No parent lists the root, so there the entry to overwrite is `page.root`, and the whole page
    // can be replaced. The reference is assigned only once the part has been taken in.
    std::string& entry = place ? place->entry() : page.root;
    entry = TRY(take_in_part(page, op, {.missing = "nothing to put in", .malformed = "not a part"}));
    return entry;
}

Result<Selection> duplicate(Page& page, const json::Value& op) {
    const Node* node = TRY(require_node(page, op, "id"));
    const Place place = TRY(require_place(page, *node, "the page can't be duplicated"));
    // A node at index 1 gets its copy at index 2, right after it.
    return place.next().insert(copy_subtree(page, node->id));
}

Result<Selection> delete_node(Page& page, const json::Value& op) {
    const Node* node = TRY(require_node(page, op, "id"));
    const Place place = TRY(require_place(page, *node, "the page itself stays"));
    place.remove();
    return place.parent->id;
}

Result<Selection> wrap(Page& page, const json::Value& op) {
    const Node* node = TRY(require_node(page, op, "id"));
    const Place place = TRY(require_place(page, *node, "the page can't be wrapped"));

    Node& group = page.nodes.at(add_node(page, std::nullopt, Kind::Box, "group"));
    group.layout.padding = {};
    group.children = {node->id};
    // The group takes over the node's position: wrapping b in [a, b, c] gives [a, group, c], with
    // b as the group's only child.
    place.entry() = group.id;
    return group.id;
}

Result<Selection> move_among_siblings(Page& page, const json::Value& op) {
    const Node* node = TRY(require_node(page, op, "id"));
    // The root has no siblings, so moving it succeeds and changes nothing, where other commands
    // refuse.
    if (const auto place = place_of(page, *node)) move_by(place->parent->children, place->index, op["by"].i64_or(0));
    return node->id;
}

Result<Selection> move_to(Page& page, const json::Value& op) {
    const Node* node = TRY(require_node(page, op, "id"));
    Node* parent = TRY(require_node(page, op, "parent"));
    const Place from = TRY(require_place(page, *node, "the page itself stays where it is"));
    // Linked below itself, the node would no longer be reached from the root, and the repair would
    // drop it with everything in it.
    if (std::ranges::count(subtree_ids(page, node->id), parent->id) > 0)
        return fail("something can't go inside itself");
    if (parent->kind != Kind::Box) return fail("only boxes hold other things");

    // The index counts positions as they were before the move.
    Place to{.parent = parent, .index = op["index"].u64_or(at_end)};
    // Removing the node shifts its later siblings down by one. In [a, b, c, d], moving a to index
    // 2 means before c, which is at 1 once a is gone, so the result is [b, a, c, d]. `at_end` less
    // one is still past the end.
    if (from.parent == to.parent && from.index < to.index) --to.index;
    from.remove();
    return to.insert(node->id);
}

Node* last_box_before(Page& page, Place place) {
    // Searches upwards from the sibling just above, so the nearest box wins. For a first child the
    // span is empty and there is none.
    for (const std::string& id : std::span(place.parent->children).first(place.index) | std::views::reverse) {
        Node& sibling = page.nodes.at(id);
        if (sibling.kind == Kind::Box) return &sibling;
    }
    return nullptr;
}

Result<Selection> move_into(Page& page, const json::Value& op) {
    const Node* node = TRY(require_node(page, op, "id"));
    const Place from = TRY(require_place(page, *node));
    Node* box = last_box_before(page, from);
    if (!box) return fail("no box above it");

    from.remove();
    // The node becomes the box's last child, and `emplace_back` returns the id just added, which
    // is the selection.
    return box->children.emplace_back(node->id);
}

Result<Selection> move_out(Page& page, const json::Value& op) {
    const Node* node = TRY(require_node(page, op, "id"));
    const Place from = TRY(require_place(page, *node));
    // Fails when the parent is the root. The parent's place is in a different list from the
    // node's, so the removal below doesn't shift it: y in [x, box[y, z]] ends up as [x, box[z],
    // y].
    const Place parent_place = TRY(require_place(page, *from.parent, "already at the top"));
    from.remove();
    return parent_place.next().insert(node->id);
}

struct Command {
    std::string_view name;
    Result<Selection> (*apply)(Page&, const json::Value&);
};

// Names are matched exactly, including case. A new command needs a function of this signature and
// an entry here.
constexpr Command commands[] = {
    {"set", set_field},       {"add", add},
    {"paste", paste},         {"replace", replace},
    {"duplicate", duplicate}, {"delete", delete_node},
    {"wrap", wrap},           {"move", move_among_siblings},
    {"move_to", move_to},     {"into", move_into},
    {"out", move_out},
};

}  // namespace

Result<Selection> apply_page_op(Page& page, const json::Value& op) {
    const std::string name = op["op"].string_or();
    const auto* command = std::ranges::find(commands, name, &Command::name);
    if (command == std::end(commands)) return fail("unknown op " + json::quote(name));

    // Commands may fail halfway, after nodes were added or unlinked; working on a copy leaves the
    // caller's page as it was.
    Page edited = page;
    Selection selection = TRY(command->apply(edited, op));
    repair_page(edited);
    // Wrapping, pasting and moving can all nest nodes deeper, so the depth is checked on the
    // repaired copy, the one that would be kept.
    TRY(check_page_depth(edited));

    page = std::move(edited);
    return selection;
}

}  // namespace quenro::edit
