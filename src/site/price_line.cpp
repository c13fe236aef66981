/*
 * Turns the price of a card into a row of price, former price and saving badge. The price is the
 * first node below the card's top that holds the price's mark and is no cart button. The new texts
 * are still placeholders, so this has to run before the card is filled for each item.
 */
#include "site/price_line.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "site/placeholders.h"

namespace quenro {
namespace {

std::string id_beside(const Page& page, std::string id, char mark) {
    // The mark is added at least once: "a" with 'w' gives "aw", or "aww" when the page has "aw".
    do {
        id += mark;
    } while (page.nodes.contains(id));
    return id;
}

Node former_price_node(std::string id, const Node& price, std::string text) {
    // A price of size 20 gets a former price of size 16; one without a size gets 14.
    const float size = price.style.font_size;
    return {
        .id = std::move(id),
        .kind = price.kind,
        .name = "was price",
        .text = std::move(text),
        .style = {.color = "$muted", .font_size = size > 0 ? std::round(size * 0.8F) : 14, .strike = true},
    };
}

Node saving_node(std::string id) {
    return {
        .id = std::move(id),
        .kind = Kind::Text,
        .name = "saving",
        .text = "{{save}}",
        .layout = {.padding = {2, 8, 2, 8}},
        .style = {.bg = "#dc2626", .color = "#ffffff", .font_size = 12, .font_weight = 800, .radius = 999},
    };
}

}  // namespace

Result<void> add_price_line(std::vector<Node>& card, const Collection& table, const Page& page, GrowthBudget& budget) {
    const Field* price_field = field_of_kind(table.fields, "price");
    const Field* former_field = field_of_kind(table.fields, "was");
    if (!price_field || !former_field) return {};

    const std::string price_mark = placeholder(price_field->key);
    const std::string former_mark = placeholder(former_field->key);
    for (const Node& node : card) {
        if (TRY(budget.holds(node.text, former_mark))) return {};
    }

    auto price = card.begin();
    while (price != card.end() && (price->cart || !TRY(budget.holds(price->text, price_mark)))) ++price;
    // The first node is the top of the card. No node in `card` lists it, so a row could not take
    // its place.
    if (price == card.end() || price == card.begin()) return {};

    // Words around the mark are kept: "Now {{price}}" becomes "Now {{was}}" when those are the
    // keys.
    std::string former_text = TRY(budget.replace(price->text, price_mark, former_mark));
    const Node former = former_price_node(id_beside(page, price->id, 'w'), *price, std::move(former_text));
    const Node saving = saving_node(id_beside(page, price->id, 's'));
    const Node line{
        .id = id_beside(page, price->id, 'c'),
        .name = "price line",
        .layout = {.direction = "row", .gap = 8, .align = "center", .wrap = true},
        .children = {price->id, former.id, saving.id},
    };

    // This comes before the insertions, as the row lists the price itself and would otherwise
    // become its own child. Inserting also ends the use of `price`.
    for (Node& node : card) std::ranges::replace(node.children, price->id, line.id);
    const auto place = card.insert(price, line);
    // The row is at `place` and the price right after it, so these two follow the price and come
    // after their parent.
    card.insert(place + 2, {former, saving});
    return {};
}

}  // namespace quenro
