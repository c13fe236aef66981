/*
 * Builds the JSON that a cart button carries from an item's texts and the fields of its table. The
 * kind of a field decides how its text is read: as choices, as other stores' prices or as the
 * item's own price. Pieces that can't be read are left out without an error, so one bad entry
 * doesn't cost the others.
 */
#include "site/cart.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/text.h"
#include "json/value.h"
#include "json/writer.h"
#include "site/prices.h"

namespace quenro {
namespace {

constexpr std::size_t max_store_name_chars = 40;

// A comma between two digits belongs to a price.
bool separates_stores(std::string_view text, std::size_t at) {
    if (text[at] != ',') return text[at] == '\n' || text[at] == ';';
    // So "1,200" stays whole and "A 5, B 6" is split, but "A 5,6 B" is not: there the comma has a
    // digit on both sides.
    return at == 0 || at + 1 == text.size() || !is_ascii_digit(text[at - 1]) || !is_ascii_digit(text[at + 1]);
}

// Takes off whole characters, as most of these signs are longer than a byte in UTF-8. Popping from
// a copy keeps the first character that is no sign.
std::string_view without_currency_signs(std::string_view word) {
    while (!word.empty()) {
        std::string_view rest = word;
        if (!std::u32string_view(U"$£¥€").contains(pop_char(rest))) break;
        word = rest;
    }
    return word;
}

std::optional<StoreEntry> read_store(std::string_view piece) {
    auto words = split_words(piece);
    const auto address = std::ranges::find_if(
        words, [](std::string_view word) { return word.starts_with("https://") || word.starts_with("http://"); });
    const std::string_view url = address == words.end() ? "" : *address;
    // `address` is not valid after this, but `url` still is, as it views the text and not the
    // list. Any further links go too, so none ends up in the name.
    std::erase_if(words, [](std::string_view word) { return word.starts_with("http"); });

    // Searched from the end, so that a number in the name stays there: "Route 66 Diner $12.50"
    // gives 12.5 and "Route 66 Diner".
    for (auto word = words.end(); word != words.begin();) {
        const auto price = parse_price(without_currency_signs(*--word));
        if (!price) continue;

        words.erase(word);
        // The last word that reads as a price decides. If it isn't above zero, or leaves no name,
        // the entry is dropped and no earlier word is tried.
        if (!(*price > 0) || words.empty()) return std::nullopt;
        return StoreEntry{
            .name = std::string(first_chars(join(words, " "), max_store_name_chars)),
            .price = *price,
            .url = std::string(url),
        };
    }
    return std::nullopt;
}

}  // namespace

std::vector<OptionGroup> option_groups(std::span<const Field> fields, const Item& item) {
    std::vector<OptionGroup> groups;
    for (const Field& field : fields) {
        if (field.kind != "options") continue;

        OptionGroup group{.key = field.key, .label = field.label};
        for (const auto piece : split(text_at(item, field.key), ",")) {
            if (const auto choice = trim(piece); !choice.empty()) group.choices.push_back(choice);
        }
        // A text that is empty or holds only commas gives no group.
        if (!group.choices.empty()) groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<StoreEntry> store_list(std::span<const Field> fields, const Item& item) {
    std::vector<StoreEntry> stores;
    for (const Field& field : fields) {
        if (field.kind != "stores") continue;

        const auto text = text_at(item, field.key);
        // `++end` steps over the separator: in "A 5;B 6" the pieces start at 0 and 4, and a start
        // of 8 ends the loop.
        for (std::size_t start = 0, end = 0; start < text.size(); start = ++end) {
            while (end < text.size() && !separates_stores(text, end)) ++end;
            if (auto store = read_store(text.substr(start, end - start))) stores.push_back(*std::move(store));
        }
    }
    return stores;
}

std::string cart_payload(const CartShop& shop, const Collection& table, const Item& item, std::string_view item_id) {
    const Field* price = field_of_kind(table.fields, "price");
    // "title" is used only when the item has no "name" at all; an empty name stays empty. The
    // price here is the text as stored, while a store's is a number.
    json::Object payload{
        {"c", table.id},
        {"cur", shop.currency},
        {"i", item_id},
        {"n", text_at(item, item.contains("name") ? "name" : "title")},
        {"p", price ? text_at(item, price->key) : ""},
        {"u", shop.order_url},
    };
    // The "o" and "s" lists begin with their first entry, so an item without options or stores
    // lacks these keys.
    for (const auto& [key, label, choices] : option_groups(table.fields, item)) {
        payload["o"].push_back(json::Object{{"k", key}, {"l", label}, {"v", choices}});
    }
    for (const StoreEntry& store : store_list(table.fields, item)) {
        payload["s"].push_back(json::Object{{"n", store.name}, {"p", store.price}, {"u", store.url}});
    }
    return json::write(std::move(payload));
}

}  // namespace quenro
