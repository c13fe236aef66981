/*
 * Turns the cart a browser sent into order lines priced from the shop's own items. The options
 * chosen for an entry are checked against the lists kept with its item, and their surcharges are
 * added to the item's price. Entries are handled in order and the first failure ends the pricing,
 * so a partly priced cart never comes out.
 */
#include "features/shop/cart.h"

#include <algorithm>
#include <span>
#include <utility>

#include <fmt/core.h>

#include "base/text.h"
#include "db/items.h"
#include "json/json.h"

namespace quenro::shop {
namespace {

// Entries beyond these are left out of the priced cart, not refused.
constexpr size_t most_entries = 50;
constexpr int64_t largest_quantity = 99;
// For a whole cart, and several times what a real one has. Options are stored as a stranger sent them, and the owner's
// list reads those of a thousand orders at once.
constexpr size_t most_option_bytes = size_t{16} << 10U;

// Both parts view text inside the options given to read_picks, which must outlive the picks.
struct Pick {
    std::string_view option;
    std::string_view choice;
};

// The options of an entry are an object, or a list of pairs where their order matters.
std::vector<Pick> read_picks(const json::Value& options) {
    std::vector<Pick> picks;
    const auto add = [&](std::string_view option, const json::Value& choice) {
        picks.push_back({.option = option, .choice = trim(choice.as_string().value_or(""))});
    };

    for (const auto& [option, choice] : options.members()) add(option, choice);
    for (const auto& pair : options.items()) {
        if (const auto option = pair[0].as_string()) add(*option, pair[1]);
    }
    return picks;
}

// The item's field named after the option lists its choices, separated by commas. The whole text
// is compared, surcharge included: from "Small, Large +2.50" a pick of "Large" or "Large +0.50"
// isn't found. So a surcharge in an accepted pick is one the owner wrote.
bool is_offered(const json::Value& item_fields, const Pick& pick) {
    const auto choices = split(item_fields[pick.option].as_string().value_or(""), ",");
    return std::ranges::any_of(choices, [&](std::string_view choice) { return trim(choice) == pick.choice; });
}

struct Choice {
    std::string_view label;
    int64_t surcharge = 0;
};

// "Large +2.50" is the choice Large, for 250 cents more. "Small +-1" is no surcharge: no choice makes an item cheaper.
Choice read_choice(std::string_view text) {
    // Splitting at the last plus keeps earlier ones in the label: "A+ +1.00" is the choice "A+"
    // for 100 cents.
    if (const auto halves = split_last(text, "+")) {
        const auto label = trim(halves->before);
        const auto surcharge = price_to_cents(halves->after);
        if (surcharge && *surcharge >= 0 && !label.empty()) return {.label = label, .surcharge = *surcharge};
    }
    return {.label = text};
}

Result<OrderLine> price_line(const ShopItem& item, Goods goods, int64_t quantity) {
    if (!item.cents) return fail(fmt::format("\"{}\" has no price yet.", item.name));
    const auto fields = json::parse(item.data).value_or(nullptr);

    // The price of one piece: 1000 cents with "Large +2.50" becomes 1250. The quantity counts only
    // in the cart's subtotal.
    int64_t cents = *item.cents;
    std::vector<std::string_view> labels;
    for (const auto& pick : read_picks(goods.options)) {
        const auto choice = read_choice(pick.choice);
        if (!is_offered(fields, pick)) {
            return fail(fmt::format(R"("{}" isn't a choice of "{}"; please choose again.)", pick.choice, item.name));
        }
        cents = TRY(add_cents(cents, choice.surcharge));
        labels.push_back(choice.label);
    }

    // The labels view text inside goods.options, so the name has to be built before the goods are
    // moved into the line.
    auto name = labels.empty() ? item.name : fmt::format("{} ({})", item.name, join(labels, " / "));
    return OrderLine{.name = std::move(name), .quantity = quantity, .cents = cents, .goods = std::move(goods)};
}

}  // namespace

OrderResult<PricedCart> price_cart(DesignerDb& db, std::string_view site, const json::Value& entries) {
    const std::span sent(entries.items());
    if (sent.empty()) return fail("The cart is empty.");

    PricedCart cart;
    size_t option_bytes = 0;
    for (const auto& entry : sent.first(std::min(sent.size(), most_entries))) {
        // Counted over all entries so far, and before the item is looked up.
        option_bytes += json::write(entry["o"]).size();
        if (option_bytes > most_option_bytes) return fail("That order is too large; please split it.");

        Goods goods{.collection = entry["c"].string_or(), .item = entry["i"].string_or(), .options = entry["o"]};
        const auto found = shop_item(db, site, goods.collection, goods.item);
        if (!found) return order_read_failed(site, found.error());
        const auto& item = *found;
        if (!item) return fail("Something in the cart is no longer sold here; please remove it.");

        // A missing quantity counts as 1, zero or less is raised to 1, and 500 is cut to 99.
        const auto quantity = std::clamp<int64_t>(entry["q"].i64_or(1), 1, largest_quantity);
        auto line = TRY(price_line(*item, std::move(goods), quantity));
        cart.subtotal = TRY(add_cents(cart.subtotal, line.cents, quantity));
        cart.currency = item->currency;
        cart.lines.push_back(std::move(line));
    }
    return cart;
}

}  // namespace quenro::shop
