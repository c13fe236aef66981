#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/collection.h"

namespace quenro {

// A price as a designer types it: surrounding white space and every comma are dropped, and the rest is a decimal
// number with an optional sign, fraction and exponent. Words such as "inf" and "nan" are no prices.
std::optional<double> parse_price(std::string_view text);

// "1234.5" gives "1,234.50" and "12.00" gives "12". A text that is no number comes back unchanged.
std::string format_price(std::string_view text);

// The item's value in the first field of that kind, read as a price.
std::optional<double> item_number(std::span<const Field> fields, const Item& item, std::string_view kind);

// "-20%" for an item whose price is a fifth below its former price; empty when nothing is saved.
std::string saving_text(std::span<const Field> fields, const Item& item);

}  // namespace quenro
