/*
 * Sends orders to the public route of a shop, as a buyer's cart would, and checks what is stored,
 * who is told and what is refused. The server works out names, prices, charges and the page to
 * return to by itself, so most tests send something odd and read back what was kept. A refused
 * order must leave no row and take no stock, which shop.orders() and shop.left() show. The list
 * has the newest order first, so at(0) is the one just placed.
 */
#include "base/text.h"
#include "db/shop_customers.h"
#include "support/deletion_race.h"
#include "support/test_mail_server.h"
#include "test_shop.h"

namespace quenro::shop {
namespace {

TEST(Placement, StoresTheOrderAndTellsBothSides) {
    TestMailServer mail;
    const TestShop shop({.environment = mail.environment()});
    shop.server.call(shop.anna,
                     put("/api/projects/tea/shop", parsed(R"({"fee": 500, "taxes": [{"name": "GST", "rate": 5}]})")));
    // The account has another name and address than the order sends, so the checks below show that
    // the order's own details are kept and that the account is only linked.
    const auto customer =
        must(insert_shop_customer(*shop.db, "tea", {.name = "Benedict", .email = "b@example.com", .phone = ""}, "-"));
    must(insert_shop_token(*shop.db, "secret", customer));

    const Object details{{"how", "delivery"}, {"address", " 1 Elm St "},
                         {"phone", "555"},    {"note", "Ring\t\ntwice"},
                         {"ct", "secret"},    {"back", "https://tea.example/?a=1#cart"}};
    // Uses send rather than call because the header matters too: "*" lets a cart on a page of
    // another domain read the answer.
    const auto response = shop.server.send(order_of({entry("tea", 2)}, details));
    const auto answer = json_of(response);

    EXPECT_EQ(response.header("access-control-allow-origin"), "*");
    EXPECT_THAT(answer["track"].string_or(), testing::MatchesRegex(R"(1\.[0-9a-f]{16})"));
    // The "ct" token leads to the account, whose number is stored with the order.
    EXPECT_EQ(must(shop.db->select_row("SELECT cust FROM orders"))["cust"], customer);

    auto order = shop.orders().at(0);
    // The time differs from run to run, so it is taken out before the whole order is compared.
    order.take("time");
    // Two teas at 1250 make 2500 and delivery adds 500. The tax is 5% of both, 150, which gives
    // 3150. The address loses its outer spaces and the note the tab before its line break.
    EXPECT_EQ(order, parsed(R"({
        "id": 1, "cents": 3150, "currency": "CAD", "status": "new", "stage": "received", "seen": 0, "tnote": "",
        "customer": {"name": "Ben", "email": "ben@example.com", "phone": "555", "note": "Ring\ntwice", "lang": "",
                     "how": "delivery", "address": "1 Elm St", "account": true},
        "lines": [{"c": "goods", "i": "tea", "name": "Tea", "q": 2, "cents": 1250, "o": null},
                  {"name": "Delivery", "q": 1, "cents": 500, "extra": true},
                  {"name": "GST 5%", "q": 1, "cents": 150, "extra": true}]})"));

    EXPECT_EQ(
        shop.push.wait_for_requests(1).at(0).body,
        "Order #1: 2 × Tea\nTotal 31.50 CAD\nBen (account) ben@example.com 555\nDeliver to: 1 Elm St\nRing\ntwice");
    const auto receipt = mail.next();
    EXPECT_EQ(receipt.subject, "Order #1 received - Tea House");
    // The fragment "#cart" is dropped and the tracking code joins the query that was there.
    EXPECT_THAT(receipt.body, testing::HasSubstr("https://tea.example/?a=1&qel_track=" + answer["track"].string_or()));
}

// Anyone may order under a stranger's e-mail address, so the mails of a published shop lead only to its own pages.
TEST(Placement, APublishedShopKeepsAPageToComeBackToOnlyAtItsOwnAddresses) {
    TestMailServer mail;
    const TestShop shop({.environment = mail.environment()});
    const auto home =
        fmt::format("{}/sites/{}/", shop.server.url(), publish_site(shop.server, shop.anna, "tea", tea_site()));
    // Returns the line after the heading without its query, where the tracking code is, or an
    // empty string when the mail has no link.
    const auto follow_link = [&](const ReceivedMail& sent) {
        const auto lines = split_lines(sent.body);
        const auto link = std::ranges::find(lines, "Follow your order:");
        return link == lines.end() ? "" : std::string(before_any(*std::next(link), "?"));
    };

    // Just the first is a page of this shop. The others are a foreign host, a path that climbs out
    // of the site, and the shop's own path at another host and port; 7 is the length of "/sites/".
    // Each of these is replaced by the shop's home page.
    const std::pair<std::string, std::string> cases[] = {
        {home + "menu/?a=1#cart", home + "menu/"},
        {"https://evil.example/steal", home},
        {home + "../../bea/x/", home},
        {"http://127.0.0.1:1/sites/" + home.substr(home.find("/sites/") + 7), home},
    };
    for (const auto& [back, kept] : cases) {
        const auto number = shop.server.call(order_of({entry("tea")}, {{"back", back}}))["number"].i64_or();
        EXPECT_EQ(follow_link(mail.next()), kept) << back;
        // The mail and the stored row are checked separately, as later mails about the order start
        // from the row.
        EXPECT_EQ(before_any(*query_text(*shop.db, "SELECT back FROM orders WHERE id = ?1", {number}), "?"), kept);
    }

    // One that an earlier version kept as it came.
    must(shop.db->execute("UPDATE orders SET back = 'https://evil.example/' WHERE id = 1"));
    // The stored page is checked again when a mail is written, so a foreign one that is already in
    // the table leads to the home page as well.
    shop.server.call(shop.anna, change_order(1, {{"stage", "ready"}}));
    EXPECT_EQ(follow_link(mail.next()), home);
}

TEST(Placement, PricesEachEntryFromTheSitesOwnItems) {
    const TestShop shop;
    const auto shirt = [](std::string_view options) { return entry("shirt", 1, parsed(options)); };
    // A quantity above 99 becomes 99; a negative one or a text becomes 1. The name and price that
    // the cart sends are ignored. "L +$1.50" and "Blue +1" add 150 and 100 to 2000, giving 2250,
    // and lose their surcharge in the name. "XL +", "+2" and "Faded +-4" aren't a label with a
    // surcharge, so they stay whole and add nothing. Options given as pairs keep their order, and
    // the 7 among them is skipped.
    const std::pair<json::Value, std::string> cases[] = {
        {entry("shirt", 250), "99 × T-shirt at 2000"},
        {entry("shirt", -5), "1 × T-shirt at 2000"},
        {entry("shirt", "3"), "1 × T-shirt at 2000"},
        {parsed(R"({"c": "goods", "i": "shirt", "name": "Gold", "cents": 1, "p": 1})"), "1 × T-shirt at 2000"},
        {shirt(R"({"size": "L +$1.50", "colour": "Blue +1"})"), "1 × T-shirt (Blue / L) at 2250"},
        {shirt(R"([["size", " M "], 7, ["colour", "Red"]])"), "1 × T-shirt (M / Red) at 2000"},
        {shirt(R"({"size": "XL +"})"), "1 × T-shirt (XL +) at 2000"},
        {shirt(R"({"size": "+2"})"), "1 × T-shirt (+2) at 2000"},
        {shirt(R"([["size", "M"], ["colour", "Faded +-4"]])"), "1 × T-shirt (M / Faded +-4) at 2000"},
        {shirt(R"([["colour", "Faded +-4"], ["colour", "Faded +-4"]])"), "1 × T-shirt (Faded +-4 / Faded +-4) at 2000"},
    };

    for (const auto& [sent, expected] : cases) {
        ASSERT_EQ(shop.server.call(order_of({sent}))["ok"], true) << sent;
        // Each pass places one more order in the same shop; the newest comes first.
        const auto line = shop.orders().at(0)["lines"][0];
        EXPECT_EQ(fmt::format("{} × {} at {}", line["q"].i64_or(), line["name"].string_or(), line["cents"].i64_or()),
                  expected);
    }
}

TEST(Placement, IgnoresWhatIsPastFiftyEntriesOrTheEndOfTheNote) {
    const TestShop shop;
    // Fifty single teas use up the stock of 50 exactly. The 51st entry would get the order refused
    // as no longer sold if it were read, so success shows that it was dropped.
    Array entries(50, entry("tea"));
    entries.push_back(entry("unknown"));

    ASSERT_EQ(shop.server.call(order_of({}, {{"items", entries}, {"note", std::string(200'000, 'x')}}))["ok"], true);
    EXPECT_EQ(shop.orders().at(0)["customer"]["note"], std::string(1000, 'x'));
    EXPECT_EQ(shop.left("tea"), 0);
}

TEST(Placement, RefusesWithASentenceAndKeepsNothing) {
    const TestShop shop;
    // Neither pick-up nor delivery is offered, yet an order that doesn't say how isn't refused for
    // that, so the cases without "how" reach the other rules. Two teas at 1250 come to exactly the
    // minimum of 2500.
    const auto rules =
        parsed(R"({"min": 2500, "pickup": false, "delivery": false, "taxes": [{"name": "VAT", "rate": 20}]})");
    shop.server.call(shop.anna, put("/api/projects/tea/shop", rules));
    const auto tea = entry("tea", 2);
    const auto stuffed = entry("tea", 1, Array(5000, 0));
    const auto* who = "A name, and an email or phone, please.";

    // These are sentences for the buyer. The minimum is compared with the goods before tax, so
    // three mugs that pass it only with the 20% are refused. The moon's price is so high that two
    // of them, or one with its tax, can't be added up; such an order is refused rather than stored
    // with a wrong total.
    shop.server.expect({
        {.name = "no site's id", .request = post("/api/order/a_b"), .error = "no such shop"},
        {.name = "not JSON", .request = {.method = "POST", .target = "/api/order/tea", .body = "{"}, .error = who},
        {.name = "a blank name", .request = order_of({tea}, {{"name", " \t"}}), .error = who},
        {.name = "no contact", .request = order_of({tea}, {{"email", 7}}), .error = who},
        {.name = "no address",
         .request = order_of({tea}, {{"how", "delivery"}}),
         .error = "Where should it go? Please give an address."},
        {.name = "no entries", .request = order_of({}), .error = "The cart is empty."},
        {.name = "an unknown item",
         .request = order_of({tea, entry("cake")}),
         .error = "Something in the cart is no longer sold here; please remove it."},
        {.name = "no price", .request = order_of({entry("gift")}), .error = R"("Gift" has no price yet.)"},
        {.name = "a choice without its surcharge",
         .request = order_of({entry("shirt", 2, Object{{"size", "L"}})}),
         .error = R"("L" isn't a choice of "T-shirt"; please choose again.)"},
        {.name = "no pick-up",
         .request = order_of({tea}, {{"how", "pickup"}}),
         .error = "This shop doesn't do pick-up; please choose delivery."},
        {.name = "no delivery",
         .request = order_of({tea}, {{"how", "delivery"}, {"address", "1 Elm St"}}),
         .error = "This shop doesn't deliver; please choose pick-up."},
        {.name = "enough only with the tax",
         .request = order_of({entry("mug", 3)}),
         .error = "The smallest order here is 25.00 CAD."},
        {.name = "a line overflows", .request = order_of({entry("moon", 2)}), .error = not_kept},
        {.name = "the tax overflows", .request = order_of({entry("moon")}), .error = not_kept},
        {.name = "stuffed options",
         .request = order_of({stuffed, stuffed}),
         .error = "That order is too large; please split it."},
    });

    EXPECT_THAT(shop.orders(), testing::IsEmpty());
    EXPECT_EQ(shop.left("tea"), 50);
}

// Each order holds stock and sends mail, under whatever names and addresses the buyer gives. Thirty colleagues behind
// one address order twice each; a script that spreads itself over a /64 is held to the same pace.
TEST(Placement, ABurstOfOrdersFromOneClientIsCutShortWhileAnOfficeOrdersAsBefore) {
    const TestShop shop;
    save_site(shop.server, shop.anna, "cafe", tea_site());
    const auto office = [](TestRequest request) { return from_client("203.0.113.9", std::move(request)); };
    const auto colleague = [](size_t number) {
        return Object{{"name", fmt::format("Colleague {}", number)}, {"email", fmt::format("c{}@example.com", number)}};
    };

    // What is refused for the buyer to mend doesn't count.
    for (int typo = 0; typo < 3; ++typo) {
        // If these three counted, the office would run into the limit of 60 at its 58th order
        // instead of its 61st.
        EXPECT_EQ(shop.server.call(office(order_of({entry("tea")}, {{"name", ""}})))["error"],
                  "A name, and an email or phone, please.");
    }
    // The remainder gives each of the 30 colleagues two orders. Shirts have no stock count, so the
    // tea count stays free for the check at the end.
    for (size_t number = 0; number < 60; ++number) {
        EXPECT_TRUE(shop.server.call(office(order_of({entry("shirt")}, colleague(number % 30)))).contains("number"));
    }
    // A known buyer doesn't help: the limit goes by the client's address and the shop, not by the
    // name in the order.
    const auto refused = shop.server.send(office(order_of({entry("tea")}, colleague(0))));
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(json_of(refused)["error"], "Too many orders from here for this shop; try again in an hour.");

    std::vector<TestRequest> script;
    // The 300 addresses differ only in their last part, so they share one /64 and one count: 60
    // get through and 240 don't.
    for (int host = 1; host <= 300; ++host) {
        script.push_back(from_client(fmt::format("2001:db8:5:6::{:x}", host), order_of({entry("shirt")})));
    }
    EXPECT_THAT(statuses_at_once(shop.server, script),
                testing::ElementsAre(testing::Pair(200, 60), testing::Pair(429, 240)));

    const auto elsewhere =
        post("/api/order/cafe", Object{{"name", "Ben"}, {"phone", "555"}, {"items", Array{entry("tea")}}});
    EXPECT_TRUE(shop.server.call(office(elsewhere)).contains("number")) << "another shop";
    EXPECT_TRUE(shop.server.call(from_client("2001:db8:5:7::1", order_of({entry("tea")}))).contains("number"))
        << "the next /64";

    // 60 from the office, 60 from the script and one from the next /64 make 121; the café's order
    // is in its own list. One tea is gone, for that last order, so the refused tea order took
    // none.
    EXPECT_EQ(shop.orders().size(), 121U);
    EXPECT_EQ(shop.left("tea"), 49);
}

// A table that has gone stands for a database that can't be read: the order is ours to fail, not an empty shop.
TEST(Placement, AnswersAFailedReadAsOursAndKeepsNothing) {
    const TestShop shop;
    for (const auto* table : {"items", "stock"}) {
        SCOPED_TRACE(table);
        must(shop.db->execute(fmt::format("ALTER TABLE {0} RENAME TO {0}_away", table)));
        // The answer must be 500 with not_kept: a failed read taken for an empty list would tell
        // the buyer that the tea is no longer sold.
        shop.server.expect({{.request = order_of({entry("tea")}), .status = 500, .error = not_kept}});
        // Put back before the next pass, so that each pass fails on its own table and the checks
        // at the end can read both.
        must(shop.db->execute(fmt::format("ALTER TABLE {0}_away RENAME TO {0}", table)));
        EXPECT_THAT(shop.server.log(), testing::HasSubstr(fmt::format("needs: no such table: {}\n", table)));
    }

    EXPECT_THAT(shop.orders(), testing::IsEmpty());
    EXPECT_EQ(shop.left("tea"), 50);
}

// Orders on their way as the owner deletes the shop, who then makes a new one under its id.
TEST(Placement, AnOrderForADeletedShopIsRefusedAndNeverJoinsTheNextShopOfItsId) {
    TestShop shop;
    // Atomic because orders are sent while others are under way. It lives outside the rounds, so
    // no number is used twice.
    std::atomic<size_t> buyers = 0;
    for (int round = 0; round < 3; ++round) {
        write_while_deleting(shop.server, shop.anna, "tea", 16, [&](size_t) {
            // An order that comes too late is refused with a sentence and status 200, like other
            // refusals, so whether it was taken shows only in the "number" of the answer.
            const auto response = shop.server.send(order_from(buyers++, {entry("shirt")}));
            EXPECT_EQ(response.status, 200);
            return json_of(response).contains("number");
        });
        // The new shop has the old id, so an order written after the deletion would turn up in its
        // list. Several rounds give the race more chances to happen.
        save_site(shop.server, shop.anna, "tea", tea_site());
        EXPECT_EQ(shop.orders().size(), 0U) << "round " << round;
    }
}

}  // namespace
}  // namespace quenro::shop
