/*
 * Places orders in a test shop, changes them through the owner's route, and checks the result in
 * the order list, the stock, the buyer's mail and the public tracking answer. Each test makes its
 * own TestShop, so its first order has number 1, which change_order(1, ...) relies on. Placing an
 * order takes from the stock and cancelling gives back, so the count left shows whether a change
 * took hold.
 */
#include "base/text.h"
#include "support/test_mail_server.h"
#include "test_shop.h"

namespace quenro::shop {
namespace {

TEST(OrderHandling, IsForTheSitesOwner) {
    TestShop shop;
    shop.server.call(order_of({entry("tea")}));
    save_site(shop.server, shop.anna, "other", tea_site());
    const auto eve = shop.server.account("eve");
    const Object cancel{{"status", "cancelled"}};

    shop.server.expect({
        {.name = "signed out", .request = get("/api/orders/tea"), .status = 401},
        {.name = "a stranger's list", .as = eve, .request = get("/api/orders/tea"), .status = 403},
        {.name = "a stranger's change", .as = eve, .request = change_order(1, cancel), .status = 403},
        {.name = "through another site", .as = shop.anna, .request = post("/api/orders/other/1", cancel)},
        {.name = "another site's list",
         .as = shop.anna,
         .request = get("/api/orders/other"),
         .has = Object{{"orders", Array{}}, {"stripe", false}}},
        {.name = "no status",
         .as = shop.anna,
         .request = change_order(1, {{"status", "Paid"}}),
         .status = 400,
         .error = "new, paid, done or cancelled"},
        {.name = "no stage",
         .as = shop.anna,
         .request = change_order(1, {{"status", "done"}, {"stage", "shipped"}, {"note", "Soon"}}),
         .status = 400,
         .error = "received, preparing, ready, out or done"},
    });

    // The last request is refused for its stage, yet its status was applied and stays, while the
    // note sent along isn't kept. With one tea of 50 ordered, 49 left shows that neither
    // cancellation took hold, the stranger's or the one sent through the other site.
    const auto order = shop.orders().at(0);
    EXPECT_EQ(order["status"], "done");
    EXPECT_EQ(order["tnote"], "");
    EXPECT_EQ(shop.left("tea"), 49);
}

TEST(OrderHandling, CancellingGivesTheStockBackOnce) {
    const TestShop shop;
    shop.server.call(order_of({entry("tea", 5), entry("shirt")}));

    // The order leaves 45 teas and the first cancellation makes it 50 again. A second one must not
    // make it 55, and neither going back to "new" nor cancelling once more moves the count. The
    // shirt has no count, so it is missing from the answer.
    for (const auto* status : {"cancelled", "cancelled", "new", "cancelled"}) {
        shop.server.call(shop.anna, change_order(1, {{"status", status}}));
        EXPECT_EQ(shop.server.call(get("/api/shop/tea/stock")), parsed(R"({"goods/tea": 50, "goods/mug": 3})"));
    }
}

// Another version may store a status or a stage that this one doesn't know.
TEST(OrderHandling, TakesAStatusAndAStageOfAnotherVersionAsTheyAre) {
    const TestShop shop;
    // The tracking code is the order's number, a dot and the token, so what follows the dot is the
    // "k" of the tracking address.
    const auto code = shop.server.call(order_of({entry("tea", 5)}))["track"].string_or();
    // Written straight to the table, because the route accepts only the names it knows.
    must(shop.db->execute("UPDATE orders SET status = 'refunded', stage = 'lost'"));

    const auto track = get("/api/order/tea/track?o=1&k=" + code.substr(code.find('.') + 1));
    const auto view = shop.server.call(track);
    EXPECT_EQ(view["status"], "refunded");
    EXPECT_EQ(view["stage"], "lost");
    EXPECT_EQ(shop.orders().at(0)["status"], "refunded");

    // Cancelling has to work from an unknown status too, and gives the five teas back: 45 becomes
    // 50.
    shop.server.expect({{.name = "cancelled", .as = shop.anna, .request = change_order(1, {{"status", "cancelled"}})}});
    EXPECT_EQ(shop.left("tea"), 50);
    EXPECT_EQ(shop.server.call(track)["status"], "cancelled");
}

TEST(OrderHandling, AFailedChangeIsReportedAndChangesNothing) {
    const TestShop shop;
    shop.server.call(order_of({entry("tea", 5)}));
    const auto before = shop.orders();

    // Cancelling changes the stock as well as the order. When the stock can't be written, the
    // order must not be left cancelled on its own, so the whole list is compared with the one read
    // before.
    for (const auto& [table, change] :
         {std::pair{"stock", Object{{"status", "cancelled"}}}, std::pair{"orders", Object{{"stage", "ready"}}}}) {
        break_writes(*shop.db, "UPDATE", table);
        shop.server.expect(
            {{.name = table, .as = shop.anna, .request = change_order(1, change), .status = 500, .error = "broken"}});
    }
    EXPECT_EQ(shop.orders(), before);
}

TEST(OrderHandling, MailsTheBuyerWhenTheStageMoves) {
    TestMailServer mail;
    const TestShop shop({.environment = mail.environment()});
    shop.server.call(order_of({entry("tea")}, {{"how", "pickup"}}));
    // Takes the receipt of the new order out of the way; otherwise the next read would return it
    // in place of the "ready" mail.
    mail.next();

    shop.server.call(shop.anna, change_order(1, {{"stage", "preparing"}}));
    shop.server.call(shop.anna, change_order(1, {{"stage", "ready"}, {"note", "At the side door"}}));
    const auto ready = mail.next();
    EXPECT_EQ(ready.subject, "Your order #1 is ready for pick-up - Tea House");
    EXPECT_THAT(ready.body, testing::HasSubstr("At the side door"));

    // Setting the stage it already has sends nothing, just as "preparing" sent nothing above: an
    // extra mail would turn up in the next read instead of the "picked up" one.
    shop.server.call(shop.anna, change_order(1, {{"stage", "ready"}}));
    shop.server.call(shop.anna, change_order(1, {{"stage", "done"}}));
    EXPECT_EQ(mail.next().subject, "Order #1 picked up - thank you! - Tea House");
    EXPECT_FALSE(mail.has_unread());
}

TEST(Tracking, ShowsTheProgressButNotHowToReachTheBuyer) {
    const TestShop shop;
    const auto code = shop.server.call(order_of({entry("tea")}, {{"how", "pickup"}}))["track"].string_or();
    const auto token = code.substr(code.find('.') + 1);
    // The note is cut to 300 characters before it is trimmed: the space and 299 of the 500 letters
    // remain, then the space goes.
    shop.server.call(shop.anna, change_order(1, {{"stage", "out"}, {"note", " " + std::string(500, 'x')}}));

    auto view = shop.server.call(get("/api/order/tea/track?o=1&k=" + token));
    // Each take removes a field that varies or is checked apart, so that the rest can be compared
    // as a whole. A contact detail added to the answer would make that comparison fail.
    EXPECT_LE(view.take("time").i64_or(), view.take("staged").i64_or());
    EXPECT_EQ(view.take("tnote"), std::string(299, 'x'));
    EXPECT_EQ(view.take("lines"), shop.orders().at(0)["lines"]);
    EXPECT_EQ(view, parsed(R"({"id": 1, "name": "Ben", "how": "pickup", "cents": 1250, "currency": "CAD",
                               "status": "new", "stage": "out"})"));

    // A missing key, an order that doesn't exist, a wrong key, a number that isn't one and the
    // right key at another site all get the same answer, which doesn't tell which part was wrong.
    for (const std::string wrong : {"tea/track?o=1", "tea/track?o=2&k=", "tea/track?o=1&k=0", "tea/track?o=x&k=TOKEN",
                                    "other/track?o=1&k=TOKEN"}) {
        const auto request = get("/api/order/" + replace_all(wrong, "TOKEN", token));
        EXPECT_EQ(shop.server.call(request), parsed(R"({"error": "No such order."})")) << wrong;
    }
}

}  // namespace
}  // namespace quenro::shop
