#pragma once

// What a shop adds to its prices, and how it hands orders over. Amounts are cents of the site's currency.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/db.h"
#include "json/value.h"

namespace quenro::shop {

struct Tax {
    std::string name;
    double rate = 0;  // in percent, with at most three decimals
};

struct ShopSettings {
    std::vector<Tax> taxes;
    int64_t delivery_fee = 0;
    int64_t free_delivery_from = 0;  // 0 for never
    int64_t minimum_order = 0;
    bool offers_pickup = true;
    bool offers_delivery = true;
};

// Takes any value: a member that can't be used gets its default, and one out of range the nearest bound.
ShopSettings normalize_shop_settings(const json::Value& input);

DbResult<ShopSettings> load_shop_settings(DesignerDb& db, std::string_view site);

struct Charge {
    std::string label;
    int64_t cents = 0;

    bool operator==(const Charge&) const = default;
};

// The delivery fee, then each tax on goods and fee together. The cart's script works out the same for its display.
std::vector<Charge> order_charges(const ShopSettings& settings, int64_t subtotal, std::string_view how);

}  // namespace quenro::shop
