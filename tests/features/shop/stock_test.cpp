/*
 * Sends orders and edited data tables to a running test shop, then compares the answers with the
 * stock that remains. Counts start at 50 of the tea and 3 of the mug, and each test builds its own
 * shop, so nothing carries over. Refused carts and failed writes must leave the stock as it was.
 */
#include <atomic>

#include "test_shop.h"

namespace quenro::shop {
namespace {

// Saves the data table with these stock texts for the tea and the mug, and gives what the editor then shows.
std::string type_stock(const TestShop& shop, std::string_view tea, std::string_view mug) {
    auto tables = tea_site()["collections"].items();
    auto& items = *tables[0].find("items")->as_array();
    items[0].set("left", tea);
    items[1].set("left", mug);

    const auto answer = shop.server.call(shop.anna, put("/api/projects/tea/tables", Object{{"collections", tables}}));
    const auto& shown = answer["collections"][0]["items"];
    return fmt::format("{}|{}", shown[0]["left"].string_or(), shown[1]["left"].string_or());
}

TEST(Stock, FollowsTheCountsThatAreSaved) {
    const TestShop shop;
    shop.server.call(order_of({entry("tea", 2), entry("mug")}));

    EXPECT_EQ(type_stock(shop, " 50 ", "+7"), "50|7");
    // A count below zero becomes 0. The text 2.5 stays as typed but is no count, so the mug drops
    // out of the stock list.
    EXPECT_EQ(type_stock(shop, "-4", "2.5"), "0|2.5");
    EXPECT_EQ(shop.server.call(get("/api/shop/tea/stock")), parsed(R"({"goods/tea": 0})"));
}

TEST(Stock, HoldsAWholeCartOrNothing) {
    const TestShop shop;
    shop.server.expect({
        {.name = "two of three", .request = order_of({entry("mug", 2)}), .has = Object{{"ok", true}}},
        {.name = "two more",
         .request = order_of({entry("tea"), entry("mug", 2)}),
         .error = R"(Only 1 of "Mug" left; please order fewer.)"},
        {.name = "the last one twice",
         .request = order_of({entry("mug"), entry("mug")}),
         .error = R"("Mug" is sold out; please remove it.)"},
    });

    // The refused carts took nothing: the tea beside the two mugs is still there. Two entries of
    // one mug add up, so the last mug can't fill both and stays.
    EXPECT_EQ(shop.left("tea"), 50);
    EXPECT_EQ(shop.left("mug"), 1);
    EXPECT_EQ(shop.orders().size(), 1);
}

TEST(Stock, SellsFiftyPiecesToTwoHundredSimultaneousOrders) {
    const TestShop shop;
    std::atomic<int> sold = 0;
    std::atomic<int> too_late = 0;

    at_once(200, [&](size_t buyer) {
        const auto answer = json_of(shop.server.send(order_from(buyer, {entry("tea")})));
        if (answer["ok"] == true) ++sold;
        if (answer["error"] == R"("Tea" is sold out; please remove it.)") ++too_late;
    });

    // at_once joins its threads before it returns, so both counters are final here.
    EXPECT_EQ(sold, 50);
    EXPECT_EQ(too_late, 150);
    EXPECT_EQ(shop.orders().size(), 50);
    EXPECT_EQ(shop.left("tea"), 0);
}

TEST(Stock, IsNotTakenWithoutItsOrder) {
    const TestShop shop;
    const auto order = order_of({entry("tea")});

    break_writes(*shop.db, "INSERT", "orders");
    EXPECT_EQ(shop.server.call(order)["error"], not_kept);
    EXPECT_EQ(shop.left("tea"), 50);

    // Inserting orders still fails, yet the message changes, so the stock is taken before the
    // order is stored.
    break_writes(*shop.db, "UPDATE", "stock");
    EXPECT_EQ(shop.server.call(order)["error"], "The order couldn't be kept (broken); please try again.");
}

}  // namespace
}  // namespace quenro::shop
