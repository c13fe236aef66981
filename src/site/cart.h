#pragma once

// What a cart button tells the visitor script about its item.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/collection.h"

namespace quenro {

// One list of choices, such as sizes. The views point into the fields and the item.
struct OptionGroup {
    std::string_view key;
    std::string_view label;
    std::vector<std::string_view> choices;

    bool operator==(const OptionGroup&) const = default;
};

// What the item costs in another store.
struct StoreEntry {
    std::string name;
    double price = 0;
    std::string url;

    bool operator==(const StoreEntry&) const = default;
};

// From the fields of kind "options", whose values read "Small, Large +1.00".
std::vector<OptionGroup> option_groups(std::span<const Field> fields, const Item& item);

// From the fields of kind "stores", whose values read "Corner Shop $18.50 https://...; Big Mart 1,200".
std::vector<StoreEntry> store_list(std::span<const Field> fields, const Item& item);

struct CartShop {
    std::string_view currency;
    std::string order_url;
};

// The JSON text of a cart button's "cart" marker.
std::string cart_payload(const CartShop& shop, const Collection& table, const Item& item, std::string_view item_id);

}  // namespace quenro
