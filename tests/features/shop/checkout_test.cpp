/*
 * Checks how an order is settled after its buyer has left for Stripe. The return page and the
 * follow-up both ask Stripe about the order's session and bring the order up to date, and they may
 * do so at the same moment as each other or as a change by Anna. So a payment must be announced
 * once, and stock must come back once. Other tests fix where the return page may lead and who gets
 * the tracking code.
 */
#include "card_shop.h"
#include "support/test_mail_server.h"

namespace quenro::shop {
namespace {

using namespace std::chrono_literals;

constexpr auto paid = R"({"status": "complete", "payment_status": "paid"})";
constexpr auto expired = R"({"status": "expired", "payment_status": "unpaid"})";

// Where the return page leads.
std::string come_back(const CardShop& shop, std::string_view query) {
    const auto response = shop.server.send(get(fmt::format("/api/order/tea/paid?{}", query)));
    EXPECT_EQ(response.status, 303);
    return response.header("location");
}

TEST(Checkout, SettlesAPaymentOnce) {
    TestMailServer mail;
    CardShop shop({.environment = mail.environment()});
    const auto code = shop.server.call(order_of({entry("tea", 2)}))["track"].string_or();
    const auto paid_page = "https://tea.example/?qel_paid=1&qel_track=" + code;
    EXPECT_EQ(come_back(shop, "o=1&s=cs_1"), "https://tea.example/?qel_paid=0&qel_track=" + code);
    EXPECT_EQ(shop.stripe.requests().back().path, "/v1/checkout/sessions/cs_1");

    shop.report_sessions_as(paid);
    // Eight returns at once all lead to the paid page, yet the mail and the push message below go
    // out once.
    at_once(8, [&](size_t) { EXPECT_EQ(come_back(shop, "o=1&s=cs_1"), paid_page); });
    EXPECT_EQ(shop.orders().at(0)["status"], "paid");
    EXPECT_EQ(mail.next().subject, "Order #1 paid - Tea House");
    EXPECT_EQ(shop.push.wait_for_requests(1).at(0).body,
              "Order #1 PAID: 2 × Tea\nTotal 25.00 CAD\nBen (guest) ben@example.com ");

    // From here on the stored payment has to do: whichever status Anna sets, even "awaiting
    // payment", the buyer still sees it as paid and Stripe isn't asked again.
    const auto questions = shop.stripe.requests().size();
    for (const auto* status : {"done", "cancelled", "awaiting payment"}) {
        shop.server.call(shop.anna, change_order(1, {{"status", status}}));
        shop.follow_up();
        EXPECT_EQ(come_back(shop, "o=1&s=cs_1"), paid_page);
        EXPECT_EQ(shop.orders().at(0)["status"], status);
    }
    EXPECT_EQ(shop.stripe.requests().size(), questions);
    EXPECT_EQ(shop.push.requests().size(), 1);
    EXPECT_FALSE(mail.has_unread());
}

TEST(Checkout, APaymentRevivesACancelledOrderButNotAFinishedOne) {
    CardShop shop;
    shop.report_sessions_as(paid);

    // Orders are listed newest first, so at(0) is the one just placed: order 1 with cs_1, then
    // order 2 with cs_2.
    for (const auto& [before, after] : {std::pair{"cancelled", "paid"}, {"done", "done"}}) {
        const auto number = shop.server.call(order_of({entry("shirt")}))["number"].i64_or();
        shop.server.call(shop.anna, change_order(number, {{"status", before}}));
        come_back(shop, fmt::format("o={0}&s=cs_{0}", number));
        EXPECT_EQ(shop.orders().at(0)["status"], after);
    }
}

// Anyone else is sent to the shop's first page, which this unpublished shop hasn't.
TEST(Checkout, LeadsOnlyTheBuyerBackAndTellsOnlyThemTheTrackingCode) {
    CardShop shop;
    shop.server.call(order_of({entry("tea")}));
    shop.report_sessions_as(paid);

    // A session that isn't the order's own is turned away without asking Stripe; the one request
    // counted is the one that made the session.
    EXPECT_EQ(come_back(shop, "o=1&s=cs_2"), "/");
    EXPECT_EQ(shop.stripe.requests().size(), 1);
    EXPECT_THAT(come_back(shop, "o=1&s=cs_1"), testing::StartsWith("https://tea.example/?qel_paid=1&qel_track=1."));
    EXPECT_EQ(come_back(shop, "o=1"), "/");

    shop.server.expect({
        {.name = "no number",
         .request = get("/api/order/tea/paid?o=x&s=cs_1"),
         .status = 404,
         .contains = "no such order"},
        {.name = "another site", .request = get("/api/order/other/paid?o=1&s=cs_1"), .status = 404},
    });

    // An order that can't be read is no order that doesn't exist.
    must(shop.db->execute("ALTER TABLE orders RENAME TO orders_away"));
    shop.server.expect({{.request = get("/api/order/tea/paid?o=1&s=cs_1"),
                         .status = 500,
                         .contains = "couldn't read the order: no such table: orders"}});
    EXPECT_THAT(shop.server.log(), testing::HasSubstr("couldn't read order 1 of tea: no such table: orders\n"));
}

TEST(Checkout, LeadsBackOnlyToAWholeWebAddress) {
    const CardShop shop;
    // The fragment is dropped, and the flags join an existing query with "&". Nothing after a line
    // break is kept, as it could start a header of its own. "é" becomes its two UTF-8 bytes, C3
    // A9. A scheme other than http or https leads to the first page.
    const std::pair<std::string, std::string> cases[] = {
        {"http://tea.example/a?b=1#cart", "http://tea.example/a?b=1&qel_paid=0"},
        {"https://tea.example/\r\nset-cookie: a=b", "https://tea.example/?qel_paid=0"},
        {"https://tea.example/thé", "https://tea.example/th%C3%A9?qel_paid=0"},
        {"javascript:alert(1)", "/"},
    };
    for (const auto& [back, location] : cases) {
        const auto code = shop.server.call(order_of({entry("tea")}, {{"back", back}}))["track"].string_or();
        // The code starts with the order number and a dot, so the number gives the session's name
        // as well.
        const auto number = code.substr(0, code.find('.'));
        const auto tracking = location == "/" ? "" : "&qel_track=" + code;
        EXPECT_EQ(come_back(shop, fmt::format("o={0}&s=cs_{0}", number)), location + tracking);
    }
}

// Without the session the return page is no way to anywhere but the shop: order numbers are easily guessed.
TEST(Checkout, APublishedShopLeadsOnlyItsBuyerBackAndOnlyToItsOwnPages) {
    CardShop shop;
    const auto home =
        fmt::format("{}/sites/{}/", shop.server.url(), publish_site(shop.server, shop.anna, "tea", tea_site()));
    const auto own = shop.server.call(order_of({entry("tea")}, {{"back", home + "menu/"}}))["track"].string_or();
    const auto stranger =
        shop.server.call(order_of({entry("tea")}, {{"back", "https://evil.example/"}}))["track"].string_or();
    // Its own page, but in a scheme that its port doesn't speak.
    const auto other_scheme = "https" + home.substr(home.find(':'));
    const auto mistaken = shop.server.call(order_of({entry("tea")}, {{"back", other_scheme}}))["track"].string_or();
    shop.report_sessions_as(paid);

    EXPECT_EQ(come_back(shop, "o=1"), home);
    EXPECT_EQ(come_back(shop, "o=1&s=cs_1"), home + "menu/?qel_paid=1&qel_track=" + own);
    // The same as before the payment: the number alone doesn't reveal that the order was paid.
    EXPECT_EQ(come_back(shop, "o=1"), home);
    EXPECT_EQ(come_back(shop, "o=2&s=cs_2"), home + "?qel_paid=1&qel_track=" + stranger);
    EXPECT_EQ(come_back(shop, "o=3&s=cs_3"), home + "?qel_paid=1&qel_track=" + mistaken);
    // Request 1 is the second order's session, so the foreign address doesn't get to Stripe
    // either.
    EXPECT_EQ(form_value(shop.stripe.requests().at(1), "cancel_url"), home);
}

TEST(Checkout, TheFollowUpLooksAgainOnlyWhereSomethingWasWritten) {
    CardShop shop;
    QuietDesigners quiet;
    shop.follow_up(&quiet);
    ASSERT_TRUE(quiet.contains("anna"));

    // The order writes to Anna's database, which must bring her into the next pass although quiet
    // already lists her.
    shop.server.call(order_of({entry("tea", 2)}));
    shop.report_sessions_as(paid);
    shop.follow_up(&quiet);
    EXPECT_EQ(shop.orders().at(0)["status"], "paid");
    // Settling the order was itself a write, so the check comes after one more pass.
    shop.follow_up(&quiet);
    EXPECT_TRUE(quiet.contains("anna")) << "nothing is left to follow";
}

TEST(Checkout, TheFollowUpSettlesForBuyersWhoNeverComeBack) {
    CardShop shop;
    shop.server.call(order_of({entry("tea", 2)}));
    shop.report_sessions_as(paid);
    shop.follow_up();

    shop.server.call(order_of({entry("tea", 5)}));
    shop.report_sessions_as(expired);
    shop.follow_up();

    // The newest order comes first, so at(1) is the paid one, which the later "expired" doesn't
    // touch. It keeps 2 of the 50 teas, and the other order's 5 are back.
    EXPECT_EQ(shop.orders().at(1)["status"], "paid");
    EXPECT_EQ(shop.orders().at(0)["status"], "cancelled");
    EXPECT_EQ(shop.left("tea"), 48);
    EXPECT_EQ(shop.push.requests().size(), 1);
}

TEST(Checkout, StockComesBackOnceWhoeverRacesForIt) {
    constexpr size_t orders = 25;
    CardShop shop;
    // 25 orders of 2 take all 50 teas, so more than 50 at the end would mean that an order gave
    // its stock back twice.
    for (size_t placed = 0; placed < orders; ++placed) shop.server.call(order_from(placed, {entry("tea", 2)}));
    ASSERT_EQ(shop.left("tea"), 0);
    shop.report_sessions_as(expired);

    const std::function<void(int64_t)> racers[] = {
        [&](int64_t number) { come_back(shop, fmt::format("o={0}&s=cs_{0}", number)); },
        [&](int64_t number) { come_back(shop, fmt::format("o={0}&s=cs_{0}", number)); },
        [&](int64_t number) {
            EXPECT_EQ(shop.server.send(shop.anna, change_order(number, {{"status", "cancelled"}})).status, 200);
        },
    };
    {
        const std::jthread follow_up([&] { shop.follow_up(); });
        // The first 25 requests made the sessions; the next is the follow-up's first question, so
        // the racers start once it is under way.
        shop.stripe.wait_for_requests(orders + 1);
        at_once(orders * std::size(racers), [&](size_t index) {
            // Three indexes in a row share an order: index 7 is racer 1 on order 3. So both
            // returns and the cancelling meet on the same order.
            racers[index % std::size(racers)](static_cast<int64_t>(1 + (index / std::size(racers))));
        });
    }

    EXPECT_EQ(shop.left("tea"), 50);
}

TEST(Checkout, AnOrderThatStripeSaysNothingAboutIsKeptButLetsGoOfItsStock) {
    CardShop shop;
    shop.server.call(order_of({entry("tea", 5)}));
    shop.report_sessions_as("<html>");

    // Ages add up: 71 hours here, 73 after the next call. The limit for holding the stock lies
    // between them.
    shop.age_orders(71h);
    shop.follow_up();
    EXPECT_EQ(shop.left("tea"), 45);

    shop.age_orders(2h);
    shop.follow_up();
    EXPECT_EQ(shop.left("tea"), 50);
    EXPECT_EQ(shop.orders().at(0)["status"], "awaiting payment");

    const auto questions = shop.stripe.requests().size();
    shop.follow_up();
    EXPECT_EQ(shop.stripe.requests().size(), questions);
}

TEST(Checkout, APaymentIsFoundAfterTheServerWasOffForDays) {
    CardShop shop;
    shop.server.call(order_of({entry("tea", 5)}));
    shop.report_sessions_as(paid);

    // 100 hours are past the age at which an unanswered order lets go of its stock, so Stripe's
    // answer has to count before the age does.
    shop.age_orders(100h);
    shop.follow_up();
    EXPECT_EQ(shop.orders().at(0)["status"], "paid");
    EXPECT_EQ(shop.left("tea"), 45);
}

}  // namespace
}  // namespace quenro::shop
