// An office, a school or a café's Wi-Fi puts many honest visitors behind one address.

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/text.h"
#include "support/results.h"
#include "support/test_server.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Object;
using testing::ElementsAre;
using testing::Pair;

const std::string office = "198.51.100.10";
const std::string guesser = "203.0.113.66";
const std::string too_many = "Too many tries from here; try again later.";

// The mark is left out of the body when there is none, so such a sign-in looks like one from a
// browser the shop hasn't seen.
TestRequest sign_in(std::string_view site, std::string_view password = "secret", std::string_view mark = "") {
    Object body{{"email", "zoe@example.com"}, {"password", password}};
    if (!mark.empty()) body.set("mark", mark);
    return post(fmt::format("/api/shop/{}/login", site), body);
}

// The number makes the e-mail address differ, so each one asks for a new account instead of
// meeting one that exists.
TestRequest sign_up(std::string_view site, int number) {
    const Object account{
        {"email", fmt::format("visitor{}@example.com", number)}, {"name", "Visitor"}, {"password", "secret"}};
    return post(fmt::format("/api/shop/{}/join", site), account);
}

TestRequest chat_join(std::string_view site, const Object& body) {
    return post(fmt::format("/api/chat/{}/join", site), body);
}

// Joins a chat as its owner: "staff" comes with the password of Anna's account, so a wrong one is
// a guess at that account.
Object owner_at_work(std::string_view password = TestServer::password) {
    return {{"name", "anna"}, {"staff", true}, {"password", password}};
}

// Anna has the sites "cafe" and "bakery", each with a shop and a chat, and Zoe an account at both shops.
class SharedNetwork : public testing::Test {
protected:
    SharedNetwork() {
        for (const auto* site : {"cafe", "bakery"}) {
            save_site(server, anna, site);
            const Object zoe{{"email", "zoe@example.com"}, {"name", "Zoe"}, {"password", "secret"}};
            server.call(post(fmt::format("/api/shop/{}/join", site), zoe));
        }
    }

    // Must stay above anna, whose initializer uses it: members are initialized in the order they
    // are declared. Both are ready when the constructor's body runs.
    TestServer server;
    const Account anna = server.account("anna");
};

TEST_F(SharedNetwork, EveryRightShopSignInGetsInWhileAGuesserIsStopped) {
    // 25 is more than the 20 failures allowed below, so right sign-ins can't be using up that
    // allowance.
    EXPECT_THAT(statuses_at_once(server, std::vector(25, from_client(office, sign_in("cafe")))),
                ElementsAre(Pair(200, 25)));

    // All sent together, and still exactly 20 of the 24 are tried; the other 4 are turned away
    // before their password counts.
    EXPECT_THAT(statuses_at_once(server, std::vector(24, from_client(guesser, sign_in("cafe", "a guess")))),
                ElementsAre(Pair(401, 20), Pair(429, 4)));
    // Once stopped, the guesser is refused even with the right password, or a later lucky guess
    // would get in. The stop holds for this address at this shop: the other shop still answers
    // 401, signing up has a count of its own, and the office isn't touched.
    server.expect({
        {.name = "the guesser, even right",
         .request = from_client(guesser, sign_in("cafe")),
         .status = 429,
         .error = too_many},
        {.name = "the guesser at another shop",
         .request = from_client(guesser, sign_in("bakery", "a guess")),
         .status = 401},
        {.name = "the guesser signs up", .request = from_client(guesser, sign_up("cafe", 1))},
        {.name = "the office", .request = from_client(office, sign_in("cafe"))},
    });
}

// Guesses at Zoe's account from many networks are bounded, and her browser, and her colleagues, still get in.
TEST_F(SharedNetwork, AShopAccountTakesAHundredGuessesFromEverywhere) {
    // Has to come before the guesses: this sign-in gives the browser the cookie that later lets it
    // in while the account is closed to others.
    const auto signed_in = server.send(from_client(office, sign_in("cafe")));
    std::string zoes_browser;
    // Keeps the "name=value" part before the first ";", which is what a browser sends back.
    for (const auto cookie : signed_in.headers.get_all("set-cookie")) {
        if (cookie.starts_with("quenro_known_")) zoes_browser = before_any(cookie, ";");
    }
    ASSERT_THAT(signed_in.header("set-cookie"), testing::HasSubstr("; Path=/api/shop/cafe/;"));
    // For her shop's page on a domain of its own, which our cookie doesn't reach.
    const auto mark = json_of(signed_in)["mark"].string_or();
    // The cookie's value and the mark in the answer are the same, so a page that can't get the
    // cookie can send the mark in the body instead.
    ASSERT_EQ(split_first(zoes_browser, "=")->after, mark);

    std::vector<TestRequest> guesses;
    // Each guess comes from another network, so none gets near the limit of 20 for one address.
    // What stops the last 10 is the account's own limit of 100.
    for (int network = 0; network < 110; ++network) {
        guesses.push_back(from_client(fmt::format("2001:db8:{:x}::1", network), sign_in("cafe", "a guess")));
    }
    EXPECT_THAT(statuses_at_once(server, guesses), ElementsAre(Pair(401, 100), Pair(429, 10)));
    // With the account closed, a new network is refused even with the right password, while the
    // cookie or the mark opens it. A typo with a true mark is an ordinary 401, not a 429. A mark
    // with its tail replaced by zeros counts as none. The bakery's account has its own count, so
    // Zoe gets in there with or without the mark.
    server.expect({
        {.name = "the right password from a new network",
         .request = from_client("192.0.2.1", sign_in("cafe")),
         .status = 429,
         .contains = "too many wrong passwords; try again in "},
        {.name = "her browser",
         .request = with_header(from_client("192.0.2.1", sign_in("cafe")), "cookie", zoes_browser)},
        {.name = "her page's mark", .request = from_client("192.0.2.2", sign_in("cafe", "secret", mark))},
        {.name = "her page's mark, mistyping",
         .request = from_client("192.0.2.2", sign_in("cafe", "typo", mark)),
         .status = 401},
        {.name = "a mark made up",
         .request = from_client("192.0.2.2", sign_in("cafe", "secret", mark.substr(0, 33) + std::string(40, '0'))),
         .status = 429},
        {.name = "her mark at another shop", .request = from_client("192.0.2.2", sign_in("bakery", "secret", mark))},
        {.name = "at the other shop", .request = from_client("192.0.2.1", sign_in("bakery"))},
        {.name = "a colleague", .request = from_client(office, sign_up("cafe", 1))},
    });
}

// A stranger who fails at shops made up by the hundred from the office counts nowhere, and every colleague there
// still signs in.
TEST_F(SharedNetwork, AStrangerAtMadeUpShopsShutsOutNoColleague) {
    std::vector<TestRequest> guesses;
    for (int shop = 0; shop < 600; ++shop) {
        guesses.push_back(from_client(office, sign_in(fmt::format("madeup{}", shop), "a guess")));
    }
    // No answer is 429, though 600 failures are far more than the 20 that stop an address at one
    // shop.
    EXPECT_THAT(statuses_at_once(server, guesses), ElementsAre(Pair(401, 600)));
    // The same address then signs in at a real shop, signs in as a designer and opens a new
    // account, so none of those counts was used up by the made-up shops.
    server.expect({
        {.name = "a customer", .request = from_client(office, sign_in("cafe"))},
        {.name = "the designer",
         .request =
             from_client(office, post("/api/login", Object{{"name", "anna"}, {"password", TestServer::password}}))},
        {.name = "a new customer", .request = from_client(office, sign_up("bakery", 1))},
    });
}

TEST_F(SharedNetwork, ThirtyColleaguesBehindOneAddressAreEachServed) {
    for (int colleague = 0; colleague < 30; ++colleague) {
        SCOPED_TRACE(colleague);
        const TestRequest contact{.method = "POST",
                                  .target = "/api/form/cafe/contact",
                                  .headers = {{"content-type", "application/x-www-form-urlencoded"}},
                                  .body = fmt::format("message=Lunch+for+{}", colleague)};
        // Three kinds of request for each colleague, 90 in all from one address, and each must get
        // 200. In the form's body "+" is an encoded space.
        EXPECT_EQ(server.send(from_client(office, sign_up("cafe", colleague))).status, 200);
        EXPECT_EQ(server.send(from_client(office, chat_join("cafe", {{"name", "Ida"}}))).status, 200);
        EXPECT_EQ(server.send(from_client(office, contact)).status, 200);
    }
}

TEST_F(SharedNetwork, SignUpsAreCountedForEachShop) {
    // Thirty colleagues, each with two accounts.
    for (int number = 0; number < 60; ++number) server.call(from_client(office, sign_up("cafe", number)));
    // Visitor 60 is new at both shops, so the 429 comes from the count of 60 sign-ups and not from
    // an address already taken. The bakery counts its own, and signing in isn't held up by the
    // full count.
    server.expect({
        {.name = "one too many", .request = from_client(office, sign_up("cafe", 60)), .status = 429, .error = too_many},
        {.name = "another shop", .request = from_client(office, sign_up("bakery", 60))},
        {.name = "a sign-in", .request = from_client(office, sign_in("cafe"))},
    });
}

TEST_F(SharedNetwork, EachSitesChatVisitorsAndItsOwnerJoin) {
    // A hundred visitors fill the count of this site's chat; the next one is refused there but not
    // at the bakery. The owner, who joins with a password, still gets in.
    for (int count = 0; count < 100; ++count) server.call(from_client(office, chat_join("cafe", {{"name", "Ida"}})));
    server.expect({
        {.name = "one too many",
         .request = from_client(office, chat_join("cafe", {{"name", "Ida"}})),
         .status = 429,
         .error = too_many},
        {.name = "at another site", .request = from_client(office, chat_join("bakery", {{"name", "Ida"}}))},
        {.name = "the owner",
         .request = from_client(office, chat_join("cafe", owner_at_work())),
         .contains = R"("staff":true)"},
    });

    // Wrong owner's passwords are stopped after 20, as at the shop's sign-in, and then the right
    // one is refused too. The office has another address, so the owner can still join from there.
    const std::vector guesses(24, from_client(guesser, chat_join("cafe", owner_at_work("a guess"))));
    EXPECT_THAT(statuses_at_once(server, guesses), ElementsAre(Pair(401, 20), Pair(429, 4)));
    server.expect({
        {.name = "the guesser, even right",
         .request = from_client(guesser, chat_join("cafe", owner_at_work())),
         .status = 429},
        {.name = "the owner again", .request = from_client(office, chat_join("cafe", owner_at_work()))},
    });
}

}  // namespace
}  // namespace quenro
