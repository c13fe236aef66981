/*
 * Expands the repeated nodes of a page in place, one copy of the card for each item. The outermost
 * repeats are found first, then an `Expander` lists the nodes of each, copies them, fills their
 * texts and adds their markers. The copies' top nodes stay unlisted until the end, when the child
 * lists of the parents are rebuilt. One budget covers the whole page, and a failure leaves the
 * page half expanded.
 */
#include "site/resolve.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <ranges>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/text.h"
#include "json/writer.h"
#include "model/model_json.h"
#include "site/cart.h"
#include "site/endpoints.h"
#include "site/placeholders.h"
#include "site/price_line.h"

namespace quenro {
namespace {

// The pointers are used again after copies have been added to the page, so its map must keep nodes
// in place as it grows. A parent is never itself inside a repeated node, so no copy overwrites it.
struct Repeat {
    Node* parent;
    const Collection* table;
};

// By the id of the repeated node.
using Repeats = std::map<std::string, Repeat>;

// The outermost nodes that have a parent and items to be repeated over.
Repeats find_repeats(const Site& site, Page& page) {
    const auto nodes = std::views::values(page.nodes);
    const auto repeats = [](const Node& node) { return !node.repeat.empty() && node.like.empty(); };
    if (std::ranges::none_of(nodes, repeats)) return {};

    std::map<std::string_view, const Collection*> tables;
    // Of two tables with one id the first counts, as in `collection_by_id`.
    for (const Collection& table : site.collections) tables.try_emplace(table.id, &table);

    // Merging pages into a layout can leave more than one node without a parent.
    const TextMap parents = parents_of(page);
    std::vector<Node*> waiting;
    for (Node& node : nodes) {
        // The walk starts at these nodes without testing them for a repeat, because there would be
        // no child list to hold their copies.
        if (!parents.contains(node.id)) waiting.push_back(&node);
    }

    Repeats found;
    while (!waiting.empty()) {
        Node* parent = waiting.back();
        waiting.pop_back();
        for (const std::string& id : parent->children) {
            Node& child = page.nodes.at(id);
            const auto table = repeats(child) ? tables.find(child.repeat) : tables.end();
            // The walk stops at a repeat that is found, which is why repeats inside it are
            // ignored. One whose table is unknown or has no items is walked like a plain node, so
            // repeats below it still count.
            if (table != tables.end() && !table->second->items.empty()) {
                found[id] = {.parent = parent, .table = table->second};
            } else {
                waiting.push_back(&child);
            }
        }
    }
    return found;
}

// The bytes of text that a copy of the node holds, in whichever of its fields.
std::size_t text_weight(const Node& node) {
    const auto written_size = [](const Node& measured) { return json::write(node_to_value(measured)).size(); };
    static const std::size_t empty_size = written_size({});
    // If a node takes 150 bytes when written and an empty one 40, the weight is 110. The maximum
    // keeps the unsigned subtraction from wrapping around.
    return std::max(written_size(node), empty_size) - empty_size;
}

// A repeated node and all below it, ready to be copied for one item after another.
struct Card {
    std::vector<Node> nodes;                         // each before its children
    std::vector<std::vector<std::size_t>> children;  // of each node, as places in `nodes`
    std::size_t weight = 0;
    bool has_cart = false;
};

Card make_card(std::vector<Node> nodes) {
    // The keys are views of the ids in `nodes`, which must not change while the map is in use.
    std::map<std::string_view, std::size_t> places;
    for (std::size_t place = 0; place < nodes.size(); ++place) places[nodes[place].id] = place;

    Card card;
    for (Node& node : nodes) {
        auto& children = card.children.emplace_back();
        // Throws when a child is not in the list, so `nodes` must hold the whole subtree,
        // including what the price line added.
        for (const std::string& child : node.children) children.push_back(places.at(child));
        node.component.clear();
        node.repeat.clear();
        // Weighed after the clearing, so that only what the copies really hold is paid for.
        card.weight += text_weight(node);
        card.has_cart |= node.cart;
    }
    card.nodes = std::move(nodes);
    return card;
}

bool is_searched(const Field& field) {
    return field.kind != "link" && field.kind != "image";
}

std::string search_text(const Collection& table, const Item& item) {
    std::vector<std::string_view> values;
    for (const Field& field : table.fields) {
        const auto entry = item.find(field.key);
        if (is_searched(field) && entry != item.end()) values.push_back(entry->second);
    }
    // Values "Red Mug" and "12" give "red mug 12".
    return to_lower(join(values, " "));
}

// Expands the repeated nodes of one page, all on one budget.
class Expander {
public:
    Expander(const Site& site, Page& page)
        : page_(page), shop_{.currency = site_currency(site), .order_url = site_api_url(site, "order")} {}

    // Adds the copies to the page and returns the ids of the top ones, which no parent lists yet.
    Result<std::vector<std::string>> expand(std::string_view id, const Collection& table) {
        std::vector<Node> nodes;
        // Copies, since the first item's nodes will overwrite the originals while the card is
        // still needed for the other items.
        for (const std::string& member : subtree_ids(page_, id)) nodes.push_back(page_.nodes.at(member));
        TRY(add_price_line(nodes, table, page_, budget_));
        // Paid before any copy is made, and after the price line, so its nodes count too: 5 nodes
        // that became 8 cost 800 copies for 100 items.
        TRY(budget_.spend_copies(nodes.size() * table.items.size()));

        const Card card = make_card(std::move(nodes));
        TRY(budget_.spend_text(card.weight * table.items.size()));

        std::vector<std::string> top_ids;
        for (std::size_t index = 0; index < table.items.size(); ++index) {
            TRY(pay_for_reading(table, table.items[index]));
            auto copies = copy_card(card, index);
            TRY(fill_texts(copies, card, ItemFiller(table, table.items[index], budget_)));
            TRY(add_markers(copies, card, table, index));

            // The id is read before the loop below moves the nodes away.
            top_ids.push_back(copies.front().id);
            // The key is a string of its own because the node that holds the id is moved in the
            // same call. For the first item this replaces the original nodes; for the others it
            // adds new ones.
            for (Node& copy : copies) page_.nodes.insert_or_assign(std::string(copy.id), std::move(copy));
        }
        return top_ids;
    }

private:
    // The markers are made from the item's values, which many fields may share and lists take far more room to hold.
    Result<void> pay_for_reading(const Collection& table, const Item& item) {
        constexpr std::size_t list_growth = 16;
        std::size_t marker_bytes = 0;
        for (const Field& field : table.fields) {
            const std::size_t value_bytes = is_searched(field) ? text_at(item, field.key).size() : 0;
            const bool is_list = field.kind == "options" || field.kind == "stores";
            TRY(budget_.spend_work(field.key.size() + value_bytes));
            // A value of 50 bytes takes 50 bytes of room in a plain field and 800 in a list field.
            marker_bytes += value_bytes * (is_list ? list_growth : 1);
        }
        return budget_.make_room(marker_bytes);
    }

    std::string copy_id(const std::string& id, std::size_t index) const {
        if (index == 0) return id;
        // For the third item "a" becomes "ax2", or "ax2x" when the page already has that.
        std::string free_id = fmt::format("{}x{}", id, index);
        while (page_.nodes.contains(free_id)) free_id += 'x';
        return free_id;
    }

    std::vector<Node> copy_card(const Card& card, std::size_t index) const {
        std::vector<Node> copies = card.nodes;
        for (Node& copy : copies) {
            // `like` has to take the original id before the next line replaces it.
            copy.like = index == 0 ? "" : copy.id;
            copy.id = copy_id(copy.id, index);
            copy.detail = false;
        }
        // A second pass, as the children come later in the list and have their new ids only now.
        // They are found by place because a new id may have got extra letters.
        for (std::size_t place = 0; place < copies.size(); ++place) {
            std::ranges::transform(card.children[place], copies[place].children.begin(),
                                   [&](std::size_t child) { return copies[child].id; });
        }
        return copies;
    }

    // A node that has nothing to show for this item is marked, and all below it too; never the card itself.
    static Result<void> fill_texts(std::vector<Node>& copies, const Card& card, const ItemFiller& filler) {
        // One pass is enough to carry the mark all the way down, because each node comes before
        // its children.
        std::vector<bool> hidden(copies.size());
        for (std::size_t place = 0; place < copies.size(); ++place) {
            Node& copy = copies[place];
            const std::string& content = copy.text.empty() ? copy.src : copy.text;
            // This test has to come before the filling, which takes the placeholders away.
            if (place > 0 && (hidden[place] || TRY(filler.placeholders_blank(content)))) {
                copy.data["empty"] = "1";
                for (const std::size_t child : card.children[place]) hidden[child] = true;
            }

            // Hidden nodes are filled as well.
            for (std::string* text : {&copy.text, &copy.src, &copy.href}) TRY(filler.fill_placeholders(*text));
            for (std::string& words : std::views::values(copy.i18n)) TRY(filler.fill_placeholders(words));
        }
        return {};
    }

    Result<void> add_markers(std::vector<Node>& copies, const Card& card, const Collection& table, std::size_t index) {
        const Item& item = table.items[index];
        // An item without an "id" entry goes by its place, so the third one is "2".
        const std::string item_id = item.contains("id") ? item.at("id") : std::to_string(index);

        TRY(mark(copies.front(), "item", search_text(table, item)));
        TRY(mark(copies.front(), "coll", table.id));
        // Asked of the card, as `copy_card` has cleared `detail` in the copies.
        if (card.nodes.front().detail) TRY(mark(copies.front(), "detail", item_id));

        if (!card.has_cart || shop_.order_url.empty()) return {};
        // Made once per item and shared by all cart nodes of the copy, though each of them pays
        // for its own.
        const std::string payload = cart_payload(shop_, table, item, item_id);
        for (Node& copy : copies) {
            if (copy.cart) TRY(mark(copy, "cart", payload));
        }
        return {};
    }

    Result<void> mark(Node& node, const char* key, std::string value) {
        TRY(budget_.spend_text(value.size()));
        node.data[key] = std::move(value);
        return {};
    }

    Page& page_;
    CartShop shop_;
    GrowthBudget budget_;
};

}  // namespace

Result<void> resolve_page(const Site& site, Page& page) {
    Expander expander(site, page);
    std::map<std::string, std::vector<std::string>> copies_of;
    // A set, since one parent may hold several repeated nodes but must be rebuilt just once.
    std::set<Node*> parents;
    for (const auto& [id, repeat] : find_repeats(site, page)) {
        copies_of[id] = TRY(expander.expand(id, *repeat.table));
        parents.insert(repeat.parent);
    }

    // Each list is rebuilt once, however many of its entries are repeated.
    for (Node* parent : parents) {
        // The old list is taken out and walked while the emptied one is filled again. With "b"
        // repeated over three items, "a", "b", "c" becomes "a", "b", "bx1", "bx2", "c".
        for (std::string& child : std::exchange(parent->children, {})) {
            if (const auto copies = copies_of.find(child); copies != copies_of.end()) {
                std::ranges::move(copies->second, std::back_inserter(parent->children));
            } else {
                parent->children.push_back(std::move(child));
            }
        }
    }

    // Done after the expansion so that the copies get their filter too.
    for (Node& node : std::views::values(page.nodes)) {
        if (!node.filter.empty()) node.data["filter"] = node.filter;
    }
    return {};
}

}  // namespace quenro
