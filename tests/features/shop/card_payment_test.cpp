/*
 * Places card orders at a shop over HTTP while a fake Stripe answers. An order first takes its
 * stock, then asks Stripe for a session, and the buyer gets the session's address once the order
 * is marked with it. When one of these steps fails, the order and its hold on the stock have to go
 * again, at once or in a later follow-up. The shop starts with 50 teas at 12.50, so the number
 * left tells what the orders hold.
 */
#include <csignal>

#include "base/base64.h"
#include "card_shop.h"
#include "db/shop_customers.h"

namespace quenro::shop {
namespace {

using namespace std::chrono_literals;

FakeAnswer answer_that(FakeAnswer::Ending ending) {
    FakeAnswer answer;
    answer.ending = ending;
    return answer;
}

// Fits only a shop where no other order stands, as it wants the full 50 back.
void expect_nothing_kept(const CardShop& shop) {
    EXPECT_THAT(shop.orders(), testing::IsEmpty());
    EXPECT_EQ(shop.left("tea"), 50);
}

TEST(CardPayment, SendsEveryLineToStripeAndTheBuyerToItsPage) {
    const CardShop shop;
    shop.server.call(shop.anna, put("/api/projects/tea/shop", Object{{"fee", 500}}));

    const auto answer = shop.server.call(order_of({entry("tea", 2)}, {{"how", "delivery"}, {"address", "1 Elm St"}}));
    EXPECT_EQ(answer["pay"], "https://pay.example/cs_1");
    EXPECT_EQ(answer["number"], 1);
    EXPECT_EQ(shop.orders().at(0)["status"], "awaiting payment");
    EXPECT_EQ(shop.left("tea"), 48);
    EXPECT_THAT(shop.push.requests(), testing::IsEmpty());

    const auto sent = shop.stripe.requests().at(0);
    EXPECT_EQ(sent.path, "/v1/checkout/sessions");
    // Pairs are compared in their order. Amounts are in cents: the tea costs 12.50, and the fee of
    // 500 becomes a line of its own. Stripe puts the session id in place of the braces when it
    // sends the buyer back.
    EXPECT_EQ(sent.form_pairs().value(),
              (TextPairs{
                  {"mode", "payment"},
                  {"success_url", shop.server.url() + "/api/order/tea/paid?o=1&s={CHECKOUT_SESSION_ID}"},
                  {"cancel_url", "https://tea.example/"},
                  {"client_reference_id", "1"},
                  {"metadata[order]", "1"},
                  {"customer_email", "ben@example.com"},
                  {"line_items[0][quantity]", "2"},
                  {"line_items[0][price_data][currency]", "cad"},
                  {"line_items[0][price_data][unit_amount]", "1250"},
                  {"line_items[0][price_data][product_data][name]", "Tea"},
                  {"line_items[1][quantity]", "1"},
                  {"line_items[1][price_data][currency]", "cad"},
                  {"line_items[1][price_data][unit_amount]", "500"},
                  {"line_items[1][price_data][product_data][name]", "Delivery"},
              }));
}

TEST(CardPayment, CountsInTheCurrencysSmallestUnit) {
    const CardShop shop;
    // 12.50 is 13 yen, which have no smaller unit, 1250 euro cents, and 12500 thousandths of a
    // dinar. The order itself counts 1250 hundredths whatever the currency.
    for (const auto& [currency, amount] : {std::pair{"JPY", "13"}, {"EUR", "1250"}, {"KWD", "12500"}}) {
        const Object tables{{"collections", tea_site()["collections"]}, {"currency", currency}};
        shop.server.call(shop.anna, put("/api/projects/tea/tables", tables));
        shop.server.call(order_of({entry("tea")}));
        EXPECT_EQ(form_value(shop.stripe.requests().back(), "line_items[0][price_data][unit_amount]"), amount);
        EXPECT_EQ(shop.orders().at(0)["cents"], 1250);
    }
    EXPECT_EQ(shop.server.call(order_of({entry("moon")}))["error"], not_kept);
    EXPECT_EQ(shop.orders().size(), 3);
}

// Stripe takes no negative amount, so a choice that reads as a discount must not make one.
TEST(CardPayment, AChoiceNeverTakesALineBelowItsItem) {
    const CardShop shop;
    const auto tables = parsed(R"({"collections": [{"id": "goods",
        "fields": [{"key": "name"}, {"key": "price", "kind": "price"}, {"key": "badge", "kind": "options"}],
        "items": [{"id": "tea", "name": "Tea", "price": "12.50"},
                  {"id": "pin", "name": "Pin", "price": "4.50", "badge": "Plain, Neg +-10"}]}]})");
    shop.server.call(shop.anna, put("/api/projects/tea/tables", tables));
    // Read as a surcharge of -10, this choice would turn 4.50 into -5.50.
    const auto pin = entry("pin", 1, Object{{"badge", "Neg +-10"}});

    // With tea in the cart the sum would still be above zero (-5.50 + 12.50 = 7.00), so a check of
    // the total alone wouldn't do; the line itself has to stay at its item's price.
    for (const auto& cart : {Array{pin}, Array{pin, entry("tea")}}) {
        ASSERT_TRUE(shop.server.call(order_of({}, {{"items", cart}})).contains("pay")) << cart;
        const auto sent = shop.stripe.requests().back();
        EXPECT_EQ(form_value(sent, "line_items[0][price_data][unit_amount]"), "450");
        EXPECT_EQ(form_value(sent, "line_items[0][price_data][product_data][name]"), "Pin (Neg +-10)");
        EXPECT_EQ(shop.orders().at(0)["lines"][0]["cents"], 450);
    }
}

TEST(CardPayment, PrefersAConnectedAccountOnceItIsReady) {
    const CardShop shop({.secret_files = {{"QUENRO_STRIPE_PLATFORM_FILE", "sk_live_platform\n"}}});
    // An account id without stripe_ok isn't used yet, so the first order goes out with Anna's own
    // key.
    must(set_setting(*shop.db, "stripe_acct", "acct_1"));
    shop.server.call(order_of({entry("tea")}));
    must(set_setting(*shop.db, "stripe_ok", "1"));
    shop.server.call(order_of({entry("tea")}));

    const auto sent = shop.stripe.requests();
    EXPECT_EQ(sent.at(0).headers.get("authorization"), "Basic " + base64_encode("sk_test_anna:"));
    EXPECT_EQ(sent.at(0).headers.get("stripe-account"), std::nullopt);
    // The key is the user name and the password is empty, hence the colon. The line break at the
    // end of the secret file must not get into the header.
    EXPECT_EQ(sent.at(1).headers.get("authorization"), "Basic " + base64_encode("sk_live_platform:"));
    EXPECT_EQ(sent.at(1).headers.get("stripe-account"), "acct_1");
}

TEST(CardPayment, MakesOneStripeCustomerForEachMode) {
    CardShop shop;
    const auto customer =
        must(insert_shop_customer(*shop.db, "tea", {.name = "Benedict", .email = "b@example.com", .phone = ""}, "-"));
    must(insert_shop_token(*shop.db, "secret", customer));
    const auto order = order_of({entry("tea")}, {{"ct", "secret"}});

    shop.server.call(order);
    shop.server.call(order);
    auto sent = shop.stripe.requests();
    // Three requests for two orders: the customer, then a session for each. The second order
    // reuses cus_1.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].body, "name=Benedict&email=b%40example.com&metadata%5Bquenro_customer%5D=1");
    EXPECT_EQ(form_value(sent[2], "customer"), "cus_1");
    EXPECT_EQ(form_value(sent[2], "customer_email"), std::nullopt);

    // The test customer is no good with a live key, and the payment goes on though Stripe won't make another.
    must(set_setting(*shop.db, "stripe", "sk_live_anna"));
    // The queued answer meets the request for a new customer; the session request after it gets
    // the usual one.
    shop.stripe.queue(json_answer(500, "{}"));
    EXPECT_TRUE(shop.server.call(order).contains("pay"));
    sent = shop.stripe.requests();
    EXPECT_EQ(form_value(sent.back(), "customer"), std::nullopt);
    EXPECT_EQ(form_value(sent.back(), "customer_email"), "ben@example.com");
}

TEST(CardPayment, UndoesTheOrderWhenStripeGivesNoSession) {
    CardShop shop;
    const auto* silence = "Payment couldn't start (Stripe didn't answer).";
    // Of these answers, only Stripe's own message reaches the buyer. A status of 200 isn't enough:
    // the session needs a web address, and an id that can stand in a path, since the later
    // question about the session is made of it.
    const std::pair<FakeAnswer, std::string> cases[] = {
        {json_answer(400, R"({"error": {"message": "Too small"}})"), "Payment couldn't start (Too small)."},
        {json_answer(502, "<html>"), silence},
        {json_answer(200, R"({"id": "cs_1"})"), silence},
        {json_answer(200, R"({"id": "../customers", "url": "https://pay.example/"})"), silence},
        {json_answer(200, R"({"id": "cs_1", "url": "javascript:pay"})"), silence},
        {answer_that(FakeAnswer::Ending::Break), silence},
    };

    for (const auto& [answer, error] : cases) {
        shop.stripe.queue(answer);
        EXPECT_THAT(shop.server.call(order_of({entry("tea", 2)}))["error"].string_or(), testing::StartsWith(error));
        expect_nothing_kept(shop);
    }
    EXPECT_THAT(shop.server.log(), testing::HasSubstr("Quenro: Stripe for tea: \"Too small\"\n"));
}

TEST(CardPayment, ABuyerReadsNothingOfAStripeThatCannotBeReached) {
    CardShop shop;
    // Names under .invalid never resolve. The environment reaches the server when it starts, hence
    // the restart.
    shop.server.setup.environment["QUENRO_STRIPE_URL"] = "http://stripe.invalid";
    shop.server.restart();

    EXPECT_EQ(shop.server.call(order_of({entry("tea")}))["error"], "Payment couldn't start (Stripe didn't answer).");
    expect_nothing_kept(shop);
    EXPECT_THAT(shop.server.log(),
                testing::HasSubstr("Quenro: Stripe for tea: Could not resolve host: stripe.invalid"));
}

TEST(CardPayment, NeedsToKnowWhereTheBuyerComesBackTo) {
    const CardShop shop;
    shop.server.call(shop.anna, put("/api/projects/tea", tea_site()));

    EXPECT_EQ(shop.server.call(order_of({entry("tea")}))["error"], "This shop isn't set up for payments yet.");
    expect_nothing_kept(shop);
}

TEST(CardPayment, SendsNobodyToPayForAnOrderThatCannotBeMarked) {
    const CardShop shop;
    // Fires only when the stripe column is updated, so the order can be stored and removed, but
    // not marked with its session.
    must(shop.db->execute(
        "CREATE TRIGGER full BEFORE UPDATE OF stripe ON orders BEGIN SELECT RAISE(ABORT, 'full'); END"));

    EXPECT_EQ(shop.server.call(order_of({entry("tea")})), json::Value(Object{{"error", not_kept}}));
    expect_nothing_kept(shop);
}

TEST(CardPayment, UndoesLaterWhatCouldNotBeUndoneAtOnce) {
    const CardShop shop;
    // While updates of orders fail, neither the mark nor the undoing gets through, so the order
    // keeps its tea until a follow-up.
    break_writes(*shop.db, "UPDATE", "orders");
    EXPECT_EQ(shop.server.call(order_of({entry("tea")}))["error"], not_kept);
    must(shop.db->execute("DROP TRIGGER break_UPDATE_orders"));

    shop.follow_up();
    EXPECT_EQ(shop.left("tea"), 49) << "an order this young may still be waiting for Stripe";
    shop.age_orders(2h);
    shop.follow_up();
    expect_nothing_kept(shop);
}

TEST(CardPayment, AHangingStripeHoldsStockOnlyWhileTheBuyerWaits) {
    CardShop shop;
    shop.stripe.queue(answer_that(FakeAnswer::Ending::Hang));
    {
        // Leaving this block ends the buyer's connection, which is what makes the server give up
        // on Stripe and undo the order. start doesn't wait for the answer, so the stock can be
        // looked at in between.
        TestClient buyer(shop.server.port());
        buyer.start(order_of({entry("tea", 2)}));
        shop.stripe.wait_for_requests(1);
        EXPECT_EQ(shop.left("tea"), 48);
    }

    EXPECT_TRUE(eventually([&] { return shop.orders().empty(); }));
    expect_nothing_kept(shop);
}

TEST(CardPayment, ACrashBeforeTheSessionIsUndoneAtTheNextStart) {
    CardShop shop;
    shop.server.call(order_of({entry("tea")}));
    shop.stripe.queue(answer_that(FakeAnswer::Ending::Hang));
    TestClient buyer(shop.server.port());
    buyer.start(order_of({entry("tea", 5)}));
    // Counts from the first order on, so the second request is the one that hangs: the order for 5
    // is stored but has no session yet.
    shop.stripe.wait_for_requests(2);

    // SIGKILL leaves the server no chance to tidy up, so the next start has to give the 5 teas
    // back. The first order has its session and keeps its one: 49.
    shop.server.stop(SIGKILL);
    shop.server.start();

    ASSERT_EQ(shop.orders().size(), 1);
    EXPECT_EQ(shop.orders()[0]["status"], "awaiting payment");
    EXPECT_EQ(shop.left("tea"), 49);
}

TEST(CardPayment, AnOrderCancelledWhileStripeIsAskedStaysCancelled) {
    CardShop shop;
    // Anna cancels from inside Stripe's answer, so the order is already cancelled when the session
    // arrives. The cancelling gave the stock back, and undoing the order once more would make it
    // 55.
    shop.stripe.respond_with([&](const Request&) {
        shop.server.call(shop.anna, change_order(1, {{"status", "cancelled"}}));
        return json_answer(200, R"({"id": "cs_1", "url": "https://pay.example/"})");
    });

    EXPECT_EQ(shop.server.call(order_of({entry("tea", 5)}))["error"], not_kept);
    EXPECT_EQ(shop.orders().at(0)["status"], "cancelled");
    EXPECT_EQ(shop.left("tea"), 50);
}

}  // namespace
}  // namespace quenro::shop
