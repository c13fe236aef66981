/*
 * Checks the texts made from a shop table's prices: a price as it is shown, the saving against a
 * former price, and a list of other stores read from free text. The helpers find their values by a
 * field's kind, so the keys in these tests are arbitrary.
 */
#include "site/prices.h"

#include <gtest/gtest.h>

#include "site/cart.h"

namespace quenro {
namespace {

TEST(Prices, AreGroupedAndRoundedToCents) {
    // Commas are dropped before the digits are grouped anew, and cents are shown only if there are
    // any after rounding: 19.999 becomes 20. A value that rounds to zero loses its minus. -1e30 is
    // held at the lowest count of cents that fits 64 bits. What isn't a finite number comes back
    // unchanged, spaces included.
    const std::pair<const char*, const char*> cases[] = {
        {" 12.00 ", "12"},
        {"12.5", "12.50"},
        {"1,2,34.05", "1,234.05"},
        {"1234567.891", "1,234,567.89"},
        {"19.999", "20"},
        {"0.005", "0.01"},
        {"-0.5", "-0.50"},
        {"-123", "-123"},
        {"-0.001", "0"},
        {"-1e30", "-92,233,720,368,547,758.08"},
        {" $5", " $5"},
        {"", ""},
        {"inf", "inf"},
        {" -Infinity ", " -Infinity "},
        {"nan", "nan"},
    };
    for (const auto& [text, written] : cases) EXPECT_EQ(format_price(text), written) << text;
}

TEST(Prices, ShowASavingOnlyBelowTheFormerPrice) {
    const Field fields[] = {{.key = "now", .kind = "price"}, {.key = "then", .kind = "was"}};
    // 24.9 against 25 saves 0.4%, which is shown as 1% rather than 0%, and 12.5% rounds up to 13%.
    // A former price of 0 gives no saving, as there is nothing to take a share of.
    const std::array<const char*, 3> cases[] = {
        {"20", "25", "-20%"}, {"24.9", "25", "-1%"}, {"875", "1,000", "-13%"}, {"25", "25", ""},
        {"-5", "0", ""},      {"ask", "25", ""},     {"20", "inf", ""},        {"nan", "25", ""},
    };
    for (const auto& [price, former, saving] : cases) {
        EXPECT_EQ(saving_text(fields, {{"now", price}, {"then", former}}), saving) << price;
    }
}

TEST(Stores, AreReadFromFreeText) {
    const Field fields[] = {{.key = "elsewhere", .kind = "stores"}};
    // Commas, semicolons and line ends part the stores, but the comma in "1,200" belongs to the
    // number. In "7 Eleven 5" the later number is the price and the 7 stays in the name. Names are
    // cut to 40 bytes, and an entry without a name or a price above zero is dropped.
    const std::pair<std::string, std::vector<StoreEntry>> cases[] = {
        {"Corner Shop $18.50 https://c.example\nBig Mart 1,200",
         {{.name = "Corner Shop", .price = 18.5, .url = "https://c.example"}, {.name = "Big Mart", .price = 1200}}},
        {"A 1, B €2;C 3,D 4,",
         {{.name = "A", .price = 1}, {.name = "B", .price = 2}, {.name = "C", .price = 3}, {.name = "D", .price = 4}}},
        {"7 Eleven 5 online httpx", {{.name = "7 Eleven online", .price = 5}}},
        {std::string(50, 'x') + " 1", {{.name = std::string(40, 'x'), .price = 1}}},
        {"Free 0\n12\nNo price\n\n", {}},
        {"Mall 12 Infinity\nShop nan", {{.name = "Mall Infinity", .price = 12}}},
    };
    for (const auto& [text, stores] : cases) EXPECT_EQ(store_list(fields, {{"elsewhere", text}}), stores) << text;
}

}  // namespace
}  // namespace quenro
