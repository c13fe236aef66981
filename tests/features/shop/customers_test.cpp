/*
 * Exercises the accounts that customers hold in a designer's shop, through the HTTP routes and
 * with direct looks into the designer's database. The base fixture makes two shops and signs Zoe
 * up in the first; the tests pass her session token along and rely on her being customer 1. A
 * second fixture adds a mail server and publishes the shop, so that a link for a new password can
 * be asked for, read from the mail and used. Several tests make database writes fail, or run
 * requests side by side, to show that a change happens whole or not at all.
 */
#include <atomic>
#include <thread>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/clock.h"
#include "base/text.h"
#include "support/results.h"
#include "support/test_mail_server.h"
#include "support/test_server.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;

const std::string too_short = "A password of 6 characters or more, please.";
const std::string signed_out = "Sign in again, please.";
const std::string expired = "That link has expired: ask for a new one.";

TestRequest shop_post(std::string_view route, const Object& body, std::string_view site = "cafe") {
    return post(fmt::format("/api/shop/{}/{}", site, route), body);
}

// Starts from a complete, valid body, so a test names only what differs. A key in changes replaces
// the one here, and a new key such as "phone" is added.
TestRequest join(const Object& changes = {}, std::string_view site = "cafe") {
    Object body{{"email", "zoe@example.com"}, {"name", "Zoe"}, {"password", "secret"}};
    for (const auto& [key, value] : changes) body.set(key, value);
    return shop_post("join", body, site);
}

// The password comes first because the tests vary it more often than the address.
TestRequest login(std::string_view password = "secret", std::string_view email = "zoe@example.com") {
    return shop_post("login", {{"email", email}, {"password", password}});
}

// The token goes into the query unescaped, so it has to consist of characters that are plain in an
// address.
TestRequest me(std::string_view token, std::string_view site = "cafe") {
    return get(fmt::format("/api/shop/{}/me?t={}", site, token));
}

// Anna has the shops "cafe" and "other", and Zoe an account with the first.
class Customers : public testing::Test {
protected:
    // The body runs after the members below are made, so the server and Anna exist by then. The
    // shop must be saved before Zoe can join it. The setup is a parameter so that a derived
    // fixture can start the server with mail.
    explicit Customers(ServerSetup setup = {}) : server(std::move(setup)) {
        save_site(server, anna, "cafe", small_site("Café"));
        save_site(server, anna, "other");
        zoe = server.call(join())["t"].string_or();
    }

    // The amount is stored as the time too, so an order of 60 cents is newer than one of 59. A
    // customer of 0 means an order without an account.
    void store_order(int64_t customer, int64_t cents, std::string_view status) const {
        must(db->execute(R"(INSERT INTO orders(site, time, customer, lines, cents, currency, status, cust)
                            VALUES ('cafe', ?2, '{}', '[{"name":"Tea"}]', ?2, 'CAD', ?3, ?1))",
                         {customer, cents, status}));
    }

    TestServer server;
    const Account anna = server.account("anna");
    const std::shared_ptr<DesignerDb> db = server.designer_db("anna");
    // Zoe's session token from joining, not her id.
    std::string zoe;
};

// The exchanges build on each other: "twice" meets the account that the fixture made, and "signs
// in" uses the one that "cleaned" has just made.
TEST_F(Customers, JoiningChecksAndCleansWhatWasTyped) {
    // "a_b" fails by its form with 400, while "none" is well formed and fails the lookup with 404.
    // "ééééé" is five characters but ten bytes, so a count of bytes would let it through. The
    // number 12345678 is refused because it isn't text. In "cleaned" the address loses its outer
    // spaces and the line break and becomes lower case, É included; the phone is cut from 50
    // digits to 40.
    server.expect({
        {.name = "not an id", .request = join({}, "a_b"), .status = 400, .error = "no such shop"},
        {.name = "no such project", .request = join({}, "none"), .status = 404, .error = "no such shop"},
        {.name = "no dot", .request = join({{"email", "a@b"}}), .status = 400, .error = "Your email, please."},
        {.name = "not JSON",
         .request = {.method = "POST", .target = "/api/shop/cafe/join", .body = "{"},
         .status = 400},
        {.name = "no name", .request = join({{"name", " \n"}}), .status = 400, .error = "Your name, please."},
        {.name = "five letters", .request = join({{"password", "ééééé"}}), .status = 400, .error = too_short},
        {.name = "a number", .request = join({{"password", 12345678}}), .status = 400, .error = too_short},
        {.name = "twice",
         .request = join({{"email", "ZOE@example.com"}}),
         .status = 409,
         .error = "There is already an account with that email: sign in instead."},
        {.name = "another shop", .request = join({}, "other")},
        {.name = "cleaned",
         .request = join({{"email", " ÉVA@Exam\nple.com "}, {"name", "E\nva"}, {"phone", std::string(50, '1')}}),
         .has = Object{{"me", Object{{"email", "éva@example.com"}, {"name", "Eva"}, {"phone", std::string(40, '1')}}}}},
        {.name = "signs in", .request = login("secret", "Éva@EXAMPLE.com "), .contains = "Eva"},
    });
    // Refusals carry this header as well; without it a page from another origin couldn't read the
    // reason.
    EXPECT_EQ(server.send(join({}, "a_b")).header("access-control-allow-origin"), "*");
}

// Zoe has two sessions here, one from joining and one from signing in. Ending the first must leave
// the second alone.
TEST_F(Customers, ASignInHoldsInOneShopUntilItIsEnded) {
    const std::string wrong = "That email or password isn't right.";
    save_site(server, server.account("ben"), "elsewhere");
    const auto phone = server.call(login())["t"].string_or();
    // What the table holds is not the token that was handed out, and presenting it as one is
    // refused below. The fixture's join guarantees a row, so the result can be dereferenced.
    const auto stored = *query_text(*db, "SELECT token FROM shop_tokens");

    // A wrong password and an unknown address get the same words, so the reply doesn't tell
    // whether an address has an account. "secret " fails because passwords, unlike addresses,
    // aren't trimmed. Signing out at Ben's shop answers ok but ends nothing, as the next exchange
    // shows.
    server.expect({
        {.name = "wrong password", .request = login("secret "), .status = 401, .error = wrong},
        {.name = "unknown address", .request = login("secret", "yan@example.com"), .status = 401, .error = wrong},
        {.name = "no token", .request = me(""), .status = 401, .error = signed_out},
        {.name = "as stored", .request = me(stored), .status = 401},
        {.name = "another shop", .request = me(zoe, "other"), .status = 401},
        {.name = "sign out at another designer's shop",
         .request = shop_post("logout", {{"t", zoe}}, "elsewhere"),
         .has = Object{{"ok", true}}},
        {.name = "still in there", .request = me(zoe), .contains = "Zoe"},
        {.name = "sign out", .request = shop_post("logout", {{"t", zoe}}), .has = Object{{"ok", true}}},
        {.name = "signed out", .request = me(zoe), .status = 401},
        {.name = "still in", .request = me(phone), .contains = "Zoe"},
    });
}

TEST_F(Customers, SeeTheirOwnNewestOrders) {
    must(db->transaction([&]() -> DbResult<> {
        for (int cents = 1; cents <= 60; ++cents) store_order(1, cents, "new");
        // This order has no account and a later time than Zoe's sixty. If it slipped into her
        // list, it would come first.
        store_order(0, 999, "new");
        return {};
    }));
    const auto orders = server.call(me(zoe))["orders"];
    // Of sixty orders the newest fifty are given.
    EXPECT_EQ(orders.items().size(), 50);
    EXPECT_EQ(orders[0]["cents"], 60);
    // The lines are stored as JSON text and must come back as a real array, not as a string.
    EXPECT_EQ(orders[0]["lines"], (Array{Object{{"name", "Tea"}}}));
}

TEST_F(Customers, TheOwnerSeesWhatEachHasSpent) {
    // Yan becomes customer 2, since Zoe already has 1.
    server.call(join({{"email", "yan@example.com"}, {"name", "Yan"}}));
    // The same address in the other shop is a separate account, which must not show up in this
    // shop's list.
    server.call(join({}, "other"));
    // The three orders all count as orders, but only the paid one counts as spent: 2500, not 4200.
    // The paid 9000 belongs to no account and must be added to nobody.
    store_order(1, 2500, "paid");
    store_order(1, 1000, "cancelled");
    store_order(1, 700, "awaiting payment");
    store_order(0, 9000, "paid");

    auto customers = server.call(anna, get("/api/projects/cafe/customers"))["customers"].items();
    // The time of joining differs from run to run, so it is checked for its type and taken out
    // before the comparison.
    for (auto& customer : customers) EXPECT_TRUE(customer.take("created").is_integer());
    // Yan, who joined later, is listed first. Without orders the last time and the currency are
    // null. Zoe's "last" is the newest order's time, which equals its 2500 cents here.
    EXPECT_EQ(customers, must(json::parse(R"([
        {"id": 2, "name": "Yan", "email": "yan@example.com", "phone": "",
         "orders": 0, "spent": 0, "last": null, "currency": null},
        {"id": 1, "name": "Zoe", "email": "zoe@example.com", "phone": "",
         "orders": 3, "spent": 2500, "last": 2500, "currency": "CAD"}])")));
}

TEST_F(Customers, DeletionLeavesOrdersAndChatsWithoutTheAccount) {
    const auto yan = server.call(join({{"email", "yan@example.com"}}))["t"].string_or();
    store_order(1, 100, "new");
    store_order(2, 200, "new");
    // Passing the session token ties Zoe's entry in the chat to her account, so there is a tie for
    // the deletion to undo.
    server.call(post("/api/chat/cafe/join", Object{{"ct", zoe}}));
    const auto own = [&](std::string_view password, std::string_view site = "cafe") {
        return shop_post("delete", {{"t", zoe}, {"password", password}}, site);
    };

    // Zoe deletes her own account with her password; Yan's is deleted by the shop's owner. The
    // admin counts as a stranger here and gets 403. Deleting customer 2 through "other" gives no
    // error but removes nothing, because that customer belongs to "cafe"; Yan's next request
    // proves it.
    server.expect({
        {.name = "wrong password", .request = own("guess"), .status = 401, .error = "That password isn't right."},
        {.name = "another shop", .request = own("secret", "other"), .status = 401, .error = signed_out},
        {.name = "by the customer", .request = own("secret")},
        {.name = "gone", .request = me(zoe), .status = 401},
        {.name = "a stranger's list",
         .as = server.admin(),
         .request = get("/api/projects/cafe/customers"),
         .status = 403},
        {.name = "by a stranger",
         .as = server.admin(),
         .request = del("/api/projects/cafe/customers/2"),
         .status = 403},
        {.name = "through another shop", .as = anna, .request = del("/api/projects/other/customers/2")},
        {.name = "untouched", .request = me(yan), .contains = R"("cents":200)"},
        {.name = "by the owner", .as = anna, .request = del("/api/projects/cafe/customers/2")},
        {.name = "gone too", .request = me(yan), .status = 401},
        {.name = "the address is free", .request = join()},
    });
    // Both orders survive with the customer set to 0. Zoe has joined again by now, and the count
    // also shows that her new account doesn't pick up the old order.
    EXPECT_EQ(query_rows(*db, "SELECT 1 FROM orders WHERE cust = 0").size(), 2);
    EXPECT_EQ(query_text(*db, "SELECT cust FROM chat_people WHERE name = 'Zoe'"), "0");
}

// Joining and signing in add a session, and the other three changes remove some. With both kinds
// of write broken, each one fails, and whatever else it did has to be rolled back.
TEST_F(Customers, AFailedWriteIsReportedAndChangesNothing) {
    store_order(1, 100, "new");
    break_writes(*db, "INSERT", "shop_tokens");
    break_writes(*db, "DELETE", "shop_tokens");
    // Anna is signed in for each of these, which the owner's deletion requires. The request's
    // target serves as the name, so a failure shows its route.
    const auto failing = [&](TestRequest request) {
        return Exchange{.name = request.target, .as = anna, .request = request, .status = 500, .error = "broken"};
    };

    server.expect({
        failing(join({{"email", "yan@example.com"}})),
        failing(login()),
        failing(shop_post("logout", {{"t", zoe}})),
        failing(shop_post("delete", {{"t", zoe}, {"password", "secret"}})),
        failing(del("/api/projects/cafe/customers/1")),
        {.name = "the order is still hers", .request = me(zoe), .contains = R"("cents":100)"},
    });
    // Just Zoe: the account that Yan's failed join began must not be left behind without a
    // session.
    EXPECT_EQ(query_rows(*db, "SELECT 1 FROM shop_customers").size(), 1);

    // Breaks the account's own row too, where so far only its session failed. It comes after the
    // count above, so that count rests on the rollback alone.
    break_writes(*db, "INSERT", "shop_customers");
    server.expect({failing(join({{"email", "yan@example.com"}}))});
}

// The fixture has no mail settings. The empty body shows that this is checked before the address
// is.
TEST_F(Customers, CannotResetWithoutMail) {
    server.expect({{.name = "forgot",
                    .request = shop_post("forgot", {}),
                    .status = 503,
                    .error = "This shop can't send mail yet: please ask the shop."}});
}

// A base class of its own, because bases are made from left to right: the mail server has to run
// before the shop's server is given its settings. As a member of the fixture below it would be
// made too late.
struct WithMail {
    TestMailServer mail;
};

// The mails lead only to a shop that is published here.
class CustomerReset : protected WithMail, public Customers {
protected:
    CustomerReset() : Customers({.environment = mail.environment()}) {}

    // The address is given with a space and capitals, so each request for a link also depends on
    // the cleaning.
    static TestRequest forgot(std::string_view back, std::string_view language = "en") {
        return shop_post("forgot", {{"email", " ZOE@example.com"}, {"back", back}, {"lang", language}});
    }
    static TestRequest reset(std::string_view token, std::string_view password, std::string_view site = "cafe") {
        return shop_post("reset", {{"token", token}, {"password", password}}, site);
    }

    struct Link {
        std::string page;
        std::string token;
    };
    // Reads the link from the mail's fourth line and splits it at the parameter. Each call takes
    // one mail, so an unread mail left by an earlier step would be taken for this one. If the line
    // or the parameter is missing, at() or value() throws and the test fails there.
    Link mailed_link(std::string_view back) {
        server.call(forgot(back));
        const auto body = mail.next().body;
        const auto [page, token] = split_first(split_lines(body).at(3), "?qel_reset=").value();
        return {.page = std::string(page), .token = std::string(token)};
    }
    Link mailed_link() { return mailed_link(home + "shop/"); }

    // Publishing needs the server and Anna, which the base class has made by now. The next member
    // is built from this one, so their order matters.
    const std::string address = publish_site(server, anna, "cafe", small_site("Café"));
    const std::string home = fmt::format("{}/sites/{}/", server.url(), address);
};

TEST_F(CustomerReset, TheMailGoesOnlyToAnAccountInItsLanguage) {
    must(server.core_db()->execute("UPDATE users SET email = 'anna@example.com' WHERE name = 'anna'"));
    // An address without an account gets the same ok but no mail; the proof is that the next mail
    // read is Zoe's. The language "ZH" in capitals isn't recognised and falls back to English,
    // while "zh-TW" further down gives Chinese. The page's "?a=1#b" is dropped, so the token is
    // the only parameter.
    server.expect({
        {.name = "no web address",
         .request = forgot("javascript:x"),
         .status = 400,
         .error = "no page to come back to"},
        {.name = "no account",
         .request = shop_post("forgot", {{"email", "yan@example.com"}, {"back", "https://cafe.example/"}}),
         .has = Object{{"ok", true}}},
        {.name = "English", .request = forgot(home + "shop?a=1#b", "ZH"), .has = Object{{"ok", true}}},
    });
    const auto english = mail.next();
    EXPECT_EQ(english.to, "zoe@example.com");
    EXPECT_EQ(english.from_name, "Café");
    EXPECT_EQ(english.reply_to, "anna@example.com");
    EXPECT_EQ(english.subject, "Set a new password - Café");
    EXPECT_THAT(english.body, testing::HasSubstr("\n" + home + "shop?qel_reset="));
    // The token is 48 hexadecimal digits, directly followed by the line's end, so nothing else
    // gets into the link.
    EXPECT_THAT(english.body, testing::ContainsRegex("qel_reset=[0-9a-f]{48}\n"));

    server.call(forgot(home, "zh-TW"));
    EXPECT_EQ(mail.next().subject, "Café：设置新密码");
}

// Where an exported shop lives we can't know, so whoever asks could choose where the link leads.
TEST_F(CustomerReset, AShopThatIsntPublishedHereMailsNoLink) {
    // Zoe has an account here and the owner gets an address, so the refusals can only come from
    // the shop not being published.
    server.call(join({}, "other"));
    must(server.core_db()->execute("UPDATE users SET email = 'anna@example.com' WHERE name = 'anna'"));
    const std::string refused = "This shop can't mail a link to set a new password: please ask the shop.";
    server.expect({
        {.name = "never published",
         .request = shop_post("forgot", {{"email", "zoe@example.com"}, {"back", home}}, "other"),
         .status = 409,
         .error = refused},
    });
    // Nothing is counted where nothing can be mailed, so that made-up shops fill no table.
    const auto at_made_up_shop = shop_post("forgot", {{"email", "zoe@example.com"}, {"back", home}}, "madeup");
    // The rounds must all get the same 409; a limit on requests would show up as another status.
    // The round is printed if one differs.
    for (int asked = 0; asked < 25; ++asked) ASSERT_EQ(server.send(at_made_up_shop).status, 409) << asked;
    server.call(anna, del("/api/projects/cafe/publish"));
    server.expect({{.name = "taken off line", .request = forgot(home), .status = 409, .error = refused}});
    // Checked once at the end for all the requests above: no mail went out and no link was stored.
    EXPECT_FALSE(mail.has_unread());
    EXPECT_EQ(query_rows(*db, "SELECT 1 FROM shop_resets").size(), 0);
}

TEST_F(CustomerReset, APublishedShopsLinkLeadsOnlyToItself) {
    // A space becomes %20 and a line break %0A. A raw line break would cut the link in two in the
    // mail.
    EXPECT_EQ(mailed_link(home + "a b\nc").page, home + "a%20b%0Ac");

    // Both domains are listed under Anna's id, but evil.example leads to another site. Being a
    // known domain is therefore not enough: it must lead to this shop's address.
    must(server.core_db()->execute("INSERT INTO domains VALUES ('cafe.example', ?1, ?2), ('evil.example', 'bea/x', ?2)",
                                   {address, anna.id}));
    server.setup.environment["QUENRO_PUBLIC_URL"] = "https://host.example";
    server.setup.environment["QUENRO_SUBDOMAINS"] = "pages.example";
    server.restart();
    // The start brought the site to that address.
    const auto public_home = "https://host.example/sites/" + address + "/";

    for (const std::string& back :
         {public_home + "menu.html", public_home, std::string("https://www.cafe.example/fa/"),
          fmt::format("https://{}-anna.pages.example/", address.substr(address.find('/') + 1))}) {
        EXPECT_EQ(mailed_link(back).page, back);
    }
    const std::vector<std::string> elsewhere = {
        "https://evil.example/", "https://cafe.example.evil.example/", "https://cafe.example:444/",
        "http://127.0.0.1:1/", "https://x-bea.pages.example/", "https://cafe.example@evil.example/",
        "https://evil.example\\@cafe.example/", "https://",
        // Another designer's site, on this server's own host.
        "https://host.example/sites/bea/x/", server.url() + "/sites/bea/x/", public_home + "../../bea/x/",
        public_home + "%2E%2e/%2e%2e/bea/x/", public_home + "..\\..\\bea\\x\\",
        // Its own pages, but in the clear on the port of https.
        "http://host.example:443/sites/" + address + "/", "http://www.cafe.example:443/fa/",
        // Where the site was published before.
        home};
    // A page that isn't the shop's doesn't stop the mail: the link leads to the shop's own start
    // page instead.
    for (const auto& back : elsewhere) EXPECT_EQ(mailed_link(back).page, public_home) << back;
}

TEST_F(CustomerReset, ALinkWorksForAnHourAndEndsAllOtherWaysIn) {
    const auto old = mailed_link().token;
    // An hour from now, give or take a minute for a slow run. The table holds just this one link
    // so far.
    EXPECT_NEAR(query_row(*db, "SELECT expires FROM shop_resets")["expires"].f64_or(),
                static_cast<double>(now_secs() + 3600), 60);
    // An expiry equal to the present second already counts as past.
    must(db->execute("UPDATE shop_resets SET expires = ?1", {now_secs()}));
    server.expect({{.name = "an hour old", .request = reset(old, "a new one"), .status = 400, .error = expired}});

    // Two links are valid at once, so the test can show that using one ends the other.
    const auto spare = mailed_link().token;
    const auto token = mailed_link().token;
    // The newest expiry comes first, which keeps the link expired above from being picked. The
    // stored value is not the mailed token and doesn't work as one.
    const auto stored = *query_text(*db, "SELECT token FROM shop_resets ORDER BY expires DESC");
    server.expect({
        {.name = "too short", .request = reset(token, "12345"), .status = 400, .error = too_short},
        {.name = "another shop", .request = reset(token, "a new one", "other"), .status = 400, .error = expired},
        {.name = "as stored", .request = reset(stored, "a new one"), .status = 400, .error = expired},
    });

    // The three refused attempts above didn't use the link up. A reset also signs in: it returns a
    // fresh session, while Zoe's earlier one ends.
    const auto signed_in = server.call(reset(token, "a new one"))["t"].string_or();
    server.expect({
        {.name = "signed in", .request = me(signed_in)},
        {.name = "the earlier sign-in", .request = me(zoe), .status = 401},
        {.name = "the other link", .request = reset(spare, "another"), .status = 400, .error = expired},
        {.name = "the new password", .request = login("a new one")},
    });
}

// Passwords are checked in turn, so some of these sign-ins have read the old hash and then wait behind the reset.
TEST_F(CustomerReset, EndsSignInsThatWereUnderWay) {
    const auto token = mailed_link().token;
    std::vector<TestClient> thieves;
    const auto start_thieves = [&] {
        for (int count = 0; count < 20; ++count) {
            // The clients are numbered from 0 to 39 across both calls, so no two of these requests
            // come from the same one.
            const auto request = from_client(std::to_string(thieves.size()), login());
            thieves.emplace_back(server.port()).start(request);
        }
    };

    // Twenty sign-ins with the old password are sent ahead of the reset and twenty after it,
    // without waiting for answers, so they overlap it on both sides.
    start_thieves();
    TestClient owner(server.port());
    owner.start(reset(token, "a new one"));
    start_thieves();

    ASSERT_EQ(owner.read_response().status, 200);
    for (auto& thief : thieves) {
        // Holds whichever request won. A sign-in that came first has a token the reset must have
        // ended; one that came later was refused, has no token, and the empty text gets 401 as
        // well.
        EXPECT_EQ(server.send(me(json_of(thief.read_response())["t"].string_or())).status, 401);
    }
}

TEST_F(CustomerReset, ALinkWorksOnceAndOutlastsAFailedWrite) {
    const auto token = mailed_link().token;
    // With the table out of the way the reset can't store its session. The new password and the
    // use of the link must then be undone too.
    must(db->execute("ALTER TABLE shop_tokens RENAME TO hidden"));
    server.expect({{.name = "failed", .request = reset(token, "a new one"), .status = 500}});
    must(db->execute("ALTER TABLE hidden RENAME TO shop_tokens"));
    server.expect({{.name = "the old password holds", .request = login()}});

    // Atomic, because six threads add to it.
    std::atomic<int> successes = 0;
    {
        // In a scope of its own: each thread is joined when the array is destroyed, so the count
        // is final when it is read below.
        std::array<std::jthread, 6> browsers;
        for (auto& browser : browsers) {
            browser = std::jthread([&] { successes += server.send(reset(token, "a new one")).status == 200 ? 1 : 0; });
        }
    }
    // One browser wins. That it is not zero also shows that the failed attempt left the link
    // usable.
    EXPECT_EQ(successes, 1);
}

}  // namespace
}  // namespace quenro
