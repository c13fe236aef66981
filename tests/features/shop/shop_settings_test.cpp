/*
 * Checks how a shop's settings are cleaned up, turned into charges and served.
 * normalize_shop_settings accepts loosely typed JSON and replaces or drops what it can't use
 * instead of failing, and order_charges works from the cleaned values. The last test takes the
 * same path through the routes: the owner stores, and anyone may read.
 */
#include "features/shop/shop_settings.h"

#include "test_shop.h"

namespace quenro::shop {
namespace {

TEST(ShopSettings, ReadsNumbersAsCentsAndTextsAsPrices) {
    // A number is taken as cents and a text as a price, so 5 stays 5 while "5" becomes 500. A
    // fraction of a cent, a negative number, a word or a boolean gives 0, and 200,000,000 is held
    // to 100,000,000.
    const std::pair<json::Value, int64_t> cases[] = {
        {5, 5}, {"5", 500}, {"$1,250.50", 125050}, {5.5, 0}, {-3, 0}, {200'000'000, 100'000'000}, {"abc", 0}, {true, 0},
    };
    for (const auto& [fee, cents] : cases) {
        EXPECT_EQ(normalize_shop_settings(Object{{"fee", fee}}).delivery_fee, cents) << fee;
    }
}

TEST(ShopSettings, KeepsOnlyTaxRatesThatArePercentages) {
    // Marks the cases where no tax should be left; no rate that is kept can be negative.
    constexpr double dropped = -1;
    // Outer spaces and trailing percent signs are removed, but "7.5 %" with a space between them
    // isn't a number. Rates are rounded to three decimals, and 0 and 100 are themselves out of
    // range.
    const std::pair<json::Value, double> cases[] = {
        {13, 13},     {" 7.25%% ", 7.25}, {7.12345, 7.123},   {100, dropped},   {"100%", dropped},
        {0, dropped}, {"", dropped},      {"7.5 %", dropped}, {"nan", dropped}, {true, dropped},
    };
    for (const auto& [given, rate] : cases) {
        const Object tax{{"name", "VAT"}, {"rate", given}};
        const auto taxes = normalize_shop_settings(Object{{"taxes", Array{tax}}}).taxes;
        EXPECT_EQ(taxes.empty() ? dropped : taxes[0].rate, rate) << given;
    }
}

TEST(ShopSettings, ChargesDeliveryAndTaxesIt) {
    using Charges = std::vector<Charge>;
    const ShopSettings settings{
        .taxes = {{.name = "GST", .rate = 5}, {.name = "City", .rate = 0.5}},
        .delivery_fee = 500,
        .free_delivery_from = 5000,
    };

    // Both taxes are taken from 4000 + 500 = 4500: 5% is 225, and 0.5% is 22.5, rounded up to 23.
    // Taken on top of the first tax, the second would be 24.
    EXPECT_EQ(order_charges(settings, 4000, "delivery"),
              (Charges{{"Delivery", 500}, {"GST 5%", 225}, {"City 0.5%", 23}}));
    // An order that just reaches free_delivery_from already pays no delivery, and the tax then
    // covers the goods alone.
    EXPECT_EQ(order_charges(settings, 5000, "delivery"), (Charges{{"GST 5%", 250}, {"City 0.5%", 25}}));
    // 5% of 99 is 4.95 and becomes 5; 0.5% is 0.495 and rounds to 0, so that charge is left out.
    EXPECT_EQ(order_charges(settings, 99, "pickup"), (Charges{{"GST 5%", 5}}));
}

TEST(ShopSettings, AreTheOwnersToSetAndAnyonesToRead) {
    TestShop shop;
    const auto* address = "/api/projects/tea/shop";
    const auto typed = parsed(R"({"fee": "5", "pickup": "no", "delivery": false, "other": 1, "taxes": [
        {"name": " abcdefghijklmnopqrstuvwxyz0123456789", "rate": 1}, {"name": " ", "rate": 2},
        {"name": "B", "rate": "3%"}, {"name": "C", "rate": 4}, {"name": "D", "rate": 5}]})");
    // "no" isn't a boolean, so pick-up stays on. Tax names are trimmed and cut to 30 characters.
    // The blank one is dropped without using up a place, and after three are kept, "D" is left
    // out.
    const auto stored = parsed(R"({"fee": 500, "free": 0, "min": 0, "pickup": true, "delivery": false, "taxes": [
        {"name": "abcdefghijklmnopqrstuvwxyz0123", "rate": 1.0}, {"name": "B", "rate": 3.0}, {"name": "C", "rate": 4.0}]})");

    // The cart reads the settings without signing in, and for a shop that doesn't exist it gets a
    // fee of 0 instead of an error.
    shop.server.expect({
        {.name = "signed out", .request = get(address), .status = 401},
        {.name = "a stranger", .as = shop.server.account("eve"), .request = put(address, typed), .status = 403},
        {.name = "stored", .as = shop.anna, .request = put(address, typed), .has = stored},
        {.name = "read back", .as = shop.anna, .request = get(address), .has = stored},
        {.name = "read by the cart", .request = get("/api/shop/tea/info"), .has = stored},
        {.name = "no such shop", .request = get("/api/shop/none/info"), .has = Object{{"fee", 0}, {"mail", false}}},
    });

    // A failed write must reach the owner as an error, not as an answer that looks stored.
    break_writes(*shop.db, "INSERT", "settings");
    shop.server.expect(
        {{.name = "not stored", .as = shop.anna, .request = put(address, typed), .status = 500, .error = "broken"}});
}

}  // namespace
}  // namespace quenro::shop
