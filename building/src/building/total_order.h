#pragma once

#include <algorithm>
#include <compare>
#include <vector>

namespace quenro::building {

// Sorts by a floating-point key, ascending and stably. The order is IEEE 754's total one (-0 before +0, NaN at the
// ends), because `<` on NaN is no ordering at all and a drawing can hold any number.
template <typename Item, typename Key>
void sort_by(std::vector<Item>& items, Key key) {
    std::ranges::stable_sort(items, [](double a, double b) { return std::is_lt(std::strong_order(a, b)); }, key);
}

}  // namespace quenro::building
