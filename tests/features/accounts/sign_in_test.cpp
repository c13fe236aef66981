/*
 * Signs in over HTTP and checks the answers, the cookies and the limits on wrong passwords. Three
 * limits show in the numbers: twenty failures an hour for one client on one account, the same for
 * a whole IPv6 /64, and a hundred for an account from everywhere, which a browser that has proven
 * the password before may pass. Most bursts go through statuses_at_once(), which gives the number
 * of answers for each status, so the exact counts show that simultaneous requests can't slip past
 * a limit. Tests of one limit spread their requests so that they stay below the others.
 */
#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <ranges>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "base/crypto.h"
#include "base/text.h"
#include "db/users.h"
#include "features/accounts/account_requests.h"
#include "support/results.h"
#include "support/test_server.h"

namespace quenro {
namespace {

using json::Object;

// The user is written straight into the database, so the stored password keeps its spaces. The
// cases together show that a typed password counts both as it is and trimmed: the pasted one
// matches only when trimmed, the one stored with spaces only when left alone. Names ignore case,
// and a blank one means the admin. A wrong password and an unknown name get the same words, so
// that the answer doesn't tell which names exist.
TEST(SignIn, ChecksNameAndPassword) {
    TestServer server;
    must(create_user(*server.core_db(), "anna", hash_password(" spaced "), Role::Designer));
    const std::string wrong = "That name or password isn't right.";

    server.expect({
        {.name = "no name is the admin", .request = login(" "), .has = Object{{"user", "admin"}, {"admin", true}}},
        {.name = "pasted with spaces", .request = login("admin", fmt::format(" {}\n", TestServer::password))},
        {.name = "stored with spaces",
         .request = login("ANNA", " spaced "),
         .has = Object{{"user", "anna"}, {"admin", false}}},
        {.name = "wrong password", .request = login("anna", "spaced"), .status = 401, .error = wrong},
        {.name = "unknown name", .request = login("nobody"), .status = 401, .error = wrong},
        {.name = "not declared as JSON",
         .request = {.method = "POST", .target = "/api/login", .body = "{}"},
         .status = 415},
        {.name = "not JSON",
         .request =
             with_header({.method = "POST", .target = "/api/login", .body = "{"}, "content-type", "application/json"),
         .status = 400,
         .contains = "Failed to parse the request body as JSON: "},
    });
}

TEST(SignIn, ASessionLastsUntilItIsSignedOut) {
    TestServer server;
    // A second session of the same account, there to show that signing out ends one session and
    // not the account's others.
    const auto other_browser = server.admin();
    const auto cookie = server.send(login("admin")).header("set-cookie");
    // 48 hex digits are 24 bytes, and 2592000 seconds are 30 days. The pattern must match the
    // whole header, so a Secure added on plain HTTP would fail here.
    ASSERT_THAT(cookie, testing::MatchesRegex("quenro=[0-9a-f]{48}; HttpOnly; SameSite=Lax; Path=/; Max-Age=2592000"));
    // Cuts the header at the first semicolon, then takes what follows the equals sign. The
    // assertion above guarantees that there is one, so the result of the split may be
    // dereferenced.
    const Account browser{.token = std::string(split_first(before_any(cookie, ";"), "=")->after)};
    // The token as the table holds it. Sent as a cookie it must not sign in, so what is stored has
    // to differ from what the browser was given.
    const Account from_a_backup{.token = *query_text(*server.core_db(), "SELECT token FROM sessions")};

    // Both sessions must survive this, so they can't live in the server's memory alone.
    server.restart();
    server.expect({
        {.name = "signed in", .as = browser, .request = get("/api/status"), .has = Object{{"user", "admin"}}},
        {.name = "stored token", .as = from_a_backup, .request = get("/api/status"), .has = Object{{"signed", false}}},
        {.name = "sign out", .as = browser, .request = post("/api/logout"), .has = Object{{"ok", true}}},
        {.name = "signed out", .as = browser, .request = get("/api/status"), .has = Object{{"signed", false}}},
        {.name = "still in", .as = other_browser, .request = get("/api/status"), .has = Object{{"signed", true}}},
    });
}

TEST(SignIn, TheCookieIsSecureBehindTls) {
    const TestServer server;
    const auto cookie_over = [&](std::string protocol) {
        return server.send(with_header(login("admin"), "x-forwarded-proto", std::move(protocol))).header("set-cookie");
    };
    // The protocol that the proxy reports decides: over https the attribute comes last, over http
    // nothing follows the Max-Age.
    EXPECT_THAT(cookie_over("https"), testing::EndsWith("; Secure"));
    EXPECT_THAT(cookie_over("http"), testing::EndsWith("2592000"));
}

TEST(SignIn, ASessionThatCannotBeWrittenIsReported) {
    TestServer server;
    // Signs in before the triggers are set, because a sign-in inserts a session and would fail
    // after them.
    const auto admin = server.admin();
    break_writes(*server.core_db(), "INSERT", "sessions");
    break_writes(*server.core_db(), "DELETE", "sessions");

    server.expect({
        {.name = "in", .request = login("admin"), .status = 500, .error = "couldn't save: broken"},
        {.name = "out", .as = admin, .request = post("/api/logout"), .status = 500, .error = "couldn't save: broken"},
    });
}

// A failed sign-in is answered a second late, and the wait mustn't take a thread that others need.
TEST(SignIn, FailuresInBulkHoldUpNobodyElse) {
    constexpr int more_than_workers = 70;
    using Clock = std::chrono::steady_clock;
    TestServer server;
    const auto admin = server.admin();

    std::vector<std::future<Clock::time_point>> failing;
    for (int i = 0; i < more_than_workers; ++i) {
        // From several addresses, which may each fail so often.
        const auto guess = from_client(fmt::format("192.0.2.{}", i / 10), login("admin", "a wrong password"));
        // The guess is copied because it ends with each turn of the loop. The server may be taken
        // by reference: a future from std::async waits in its destructor, and these are destroyed
        // before the server.
        failing.push_back(std::async(std::launch::async, [&server, guess] {
            EXPECT_EQ(server.send(guess).status, 401);
            return Clock::now();
        }));
    }
    // Signed-in requests, sent and answered, until the first failure is.
    std::vector<std::pair<Clock::time_point, Clock::time_point>> others;
    // Waiting for zero seconds only asks whether the first guess is answered. Its get() comes
    // later, as a future gives its result once.
    while (failing.front().wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        const auto sent = Clock::now();
        EXPECT_EQ(server.send(admin, get("/api/me")).status, 200);
        others.emplace_back(sent, Clock::now());
    }
    // The guess sent first needn't be answered first, so the earliest of all the answers is taken.
    // The get() calls also wait for the rest.
    auto first_failure = Clock::time_point::max();
    for (auto& attempt : failing) first_failure = std::min(first_failure, attempt.get());

    // One sent just before may fairly be answered just after.
    const auto well_before = first_failure - std::chrono::milliseconds(200);
    // Without at least one such request the loop below would check nothing and pass.
    ASSERT_GT(std::ranges::count_if(others, [&](const auto& other) { return other.first < well_before; }), 0);
    for (const auto& [sent, answered] : others) {
        // If the first failure came at 1000 ms, a request sent at 700 ms must be answered before
        // 1000 ms, while one sent at 900 ms isn't judged. Were the threads held by the waiting
        // failures, it would get one only when a failure was done, and so be answered too late.
        if (sent < well_before) EXPECT_LT(answered, first_failure) << "it waited for a failed sign-in";
    }
}

// Guesses sent at once were all checked, a second late each, however many there were.
TEST(SignIn, AnAddressMayFailTwentyTimesAnHour) {
    TestServer server;
    const std::string guesser = "198.51.100.7";
    const std::string too_many = "Too many tries from here; try again later.";
    // Sign-ins that succeed don't count, also when more than the limit are checked at once.
    const std::vector sign_ins(60, from_client(guesser, login("admin")));
    EXPECT_THAT(statuses_at_once(server, sign_ins), testing::ElementsAre(testing::Pair(200, 60)));

    const std::vector guesses(400, from_client(guesser, login("admin", "a wrong password")));
    // Exactly twenty are checked although all are sent together, so a try has to be counted before
    // its password is checked; counting only after the failure would let more through.
    EXPECT_THAT(statuses_at_once(server, guesses),
                testing::ElementsAre(testing::Pair(401, 20), testing::Pair(429, 380)));
    // Once the limit is reached, the right password is refused too, since an answer to it would
    // tell the guesser that it was right. The other two come from clients with counts of their
    // own.
    server.expect({
        {.name = "the right password, unchecked",
         .request = from_client(guesser, login("admin")),
         .status = 429,
         .error = too_many},
        {.name = "from elsewhere", .request = from_client("198.51.100.8", login("admin"))},
        {.name = "from the proxy's side", .request = login("admin")},
    });
}

// What names this browser to the account it signed in to.
std::string known_browser_cookie(const TestResponse& response) {
    // A sign-in sets more than one cookie, so this one is found by its prefix and not by its
    // place. The attributes are cut off, because a browser sends back only name and value. Without
    // such a cookie the result is empty.
    for (const auto cookie : response.headers.get_all("set-cookie")) {
        if (cookie.starts_with("quenro_known_")) return std::string(before_any(cookie, ";"));
    }
    return "";
}

TestRequest from_browser(std::string cookie, TestRequest request) {
    return with_header(std::move(request), "cookie", std::move(cookie));
}

// Guesses from many networks at once are bounded for the account, and its owner's browser gets in all the same.
TEST(SignIn, AnAccountTakesAHundredGuessesFromEverywhereAndLetsItsOwnersBrowserIn) {
    TestServer server;
    must(create_user(*server.core_db(), "anna", hash_password(TestServer::password), Role::Designer));
    // Signs in before the guesses begin; once the account is locked, a browser that isn't known
    // yet couldn't become so.
    const auto signed_in = server.send(from_client("198.51.100.1", login("anna")));
    const auto annas_browser = known_browser_cookie(signed_in);
    ASSERT_THAT(signed_in.header("set-cookie"), testing::StartsWith("quenro="));
    // 34560000 seconds are 400 days, so the browser stays known long after its session of 30 days
    // has ended.
    ASSERT_THAT(signed_in.headers.get_all("set-cookie").back(),
                testing::MatchesRegex("quenro_known_[0-9a-f]{16}=[0-9a-f]{32}[.][0-9a-f]{40}; HttpOnly; "
                                      "SameSite=Strict; Path=/api/; Max-Age=34560000"));

    std::vector<TestRequest> guesses;
    // Each guess has another third group in its address, thus another /48, and each network
    // guesses once. So only the account's own limit can apply: of 120 guesses 100 are checked and
    // 20 refused.
    for (int network = 0; network < 120; ++network) {
        guesses.push_back(from_client(fmt::format("2001:db8:{:x}::1", network), login("anna", "a wrong password")));
    }
    EXPECT_THAT(statuses_at_once(server, guesses),
                testing::ElementsAre(testing::Pair(401, 100), testing::Pair(429, 20)));

    // The right password, from a new client without the cookie, is refused as well. The minutes
    // may read 59 because the guesses above took some time of the hour.
    const auto refused = server.send(from_client("192.0.2.1", login("anna")));
    EXPECT_EQ(refused.status, 429);
    EXPECT_THAT(json_of(refused)["error"].string_or(),
                testing::MatchesRegex("This account has had too many wrong passwords; try again in (59|60) minutes, "
                                      "or from a browser that has signed in to it before[.]"));
    // Keeps the cookie's name and the part before the full stop, and replaces the 40 digits after
    // it. A server that looked only at the first part would let this in.
    const auto forged = std::string(split_first(annas_browser, ".")->before) + "." + std::string(40, '0');
    // The known browser comes from another address than at its first sign-in, so the cookie counts
    // and not the place. Its typo gets a 401 and not a 429, which shows that the password was
    // really checked.
    server.expect({
        {.name = "her browser, elsewhere",
         .request = from_browser(annas_browser, from_client("192.0.2.2", login("anna")))},
        {.name = "her browser, mistyping",
         .request = from_browser(annas_browser, from_client("192.0.2.2", login("anna", "typo"))),
         .status = 401},
        {.name = "a forged cookie",
         .request = from_browser(forged, from_client("192.0.2.3", login("anna"))),
         .status = 429},
        {.name = "her cookie for another account",
         .request = from_browser(annas_browser, from_client("192.0.2.3", login("admin"))),
         .has = Object{{"user", "admin"}}},
    });
}

// Every browser of a household that has signed in gets in with the right password, after typos and while guesses from
// everywhere lock the account.
TEST(SignIn, EveryBrowserOfAHouseholdIsKnown) {
    TestServer server;
    const std::string home = "203.0.113.66";
    must(create_user(*server.core_db(), "anna", hash_password(TestServer::password), Role::Designer));
    std::vector<std::string> browsers;
    // None of these sends a cookie, so each is a new browser to the server and gets a cookie of
    // its own, though all share one address.
    for (int browser = 0; browser < 8; ++browser) {
        browsers.push_back(known_browser_cookie(server.send(from_client(home, login("anna")))));
    }
    std::vector<TestRequest> typos;
    // Only five of the eight mistype, and once each, so that browsers with and without a typo are
    // tried at the end.
    for (const auto& browser : browsers | std::views::take(5)) {
        typos.push_back(from_browser(browser, from_client(home, login("anna", "a typo"))));
    }
    EXPECT_THAT(statuses_at_once(server, typos), testing::ElementsAre(testing::Pair(401, 5)));
    std::vector<TestRequest> guesses;
    for (int network = 0; network < 110; ++network) {
        guesses.push_back(from_client(fmt::format("2001:db8:{:x}::1", network), login("anna", "a wrong password")));
    }
    // Still a full hundred are checked after the five typos, so what a known browser gets wrong
    // isn't taken from the account's hundred.
    EXPECT_THAT(statuses_at_once(server, guesses),
                testing::ElementsAre(testing::Pair(401, 100), testing::Pair(429, 10)));

    for (const auto& browser : browsers) {
        server.expect(
            {{.name = "a browser of hers", .request = from_browser(browser, from_client(home, login("anna")))}});
    }
    // Same address, same password, but no cookie: the address that the known browsers share
    // doesn't open the account.
    server.expect({{.name = "a new browser at home", .request = from_client(home, login("anna")), .status = 429}});
}

// Making an account, or a new password for it, proves its password as a sign-in does.
TEST(SignIn, ABrowserIsKnownWhereverItsPasswordWasProven) {
    TestServer server;
    // The cookie is given while the first password holds. The reset below changes that password,
    // and this browser must stay known all the same.
    const auto signed_up = server.send(
        post("/api/signup", Object{{"name", "anna"}, {"email", "a@example.com"}, {"password", new_password}}));
    const auto anna = must(user_by_name(*server.core_db(), "anna")).value().user.id;
    const auto link =
        server.call(server.admin(), post(fmt::format("/api/users/{}/reset-link", anna)))["link"].string_or();
    // Sets the password that login() sends by default, so the sign-ins at the end can leave it
    // out.
    const auto reset = server.send(
        post("/api/reset", Object{{"token", token_after("?reset=", link)}, {"password", TestServer::password}}));
    const auto browsers = {known_browser_cookie(signed_up), known_browser_cookie(reset)};

    std::vector<TestRequest> guesses;
    for (int network = 0; network < 110; ++network) {
        guesses.push_back(from_client(fmt::format("2001:db8:{:x}::1", network), login("anna", "a wrong password")));
    }
    EXPECT_THAT(statuses_at_once(server, guesses),
                testing::ElementsAre(testing::Pair(401, 100), testing::Pair(429, 10)));
    // Shows that the lock is on; otherwise the two sign-ins below would succeed with or without
    // their cookies.
    server.expect(
        {{.name = "a stranger's browser", .request = from_client("192.0.2.1", login("anna")), .status = 429}});
    for (const auto& browser : browsers) {
        // An answer that set no such cookie gave an empty string, which is caught here and not as
        // a puzzling 429 below.
        ASSERT_THAT(browser, testing::StartsWith("quenro_known_"));
        server.expect({{.name = "hers", .request = from_browser(browser, from_client("192.0.2.1", login("anna")))}});
    }
}

// One colleague's typos lock that colleague's account from the office, and no one else's.
TEST(SignIn, OneColleaguesTyposLockOnlyTheirOwnAccount) {
    TestServer server;
    const std::string office = "198.51.100.10";
    must(create_user(*server.core_db(), "anna", hash_password(TestServer::password), Role::Designer));
    must(create_user(*server.core_db(), "ben", hash_password(TestServer::password), Role::Designer));

    // The count belongs to client and account together: anna's is used up at the office, while ben
    // at the office and anna at home have their own. Her twenty failures are also far from the
    // hundred that would lock her everywhere.
    EXPECT_THAT(statuses_at_once(server, std::vector(25, from_client(office, login("anna", "typo")))),
                testing::ElementsAre(testing::Pair(401, 20), testing::Pair(429, 5)));
    server.expect({
        {.name = "anna at the office",
         .request = from_client(office, login("anna")),
         .status = 429,
         .error = "Too many tries from here; try again later."},
        {.name = "ben at the office", .request = from_client(office, login("ben"))},
        {.name = "anna at home", .request = from_client("203.0.113.5", login("anna"))},
    });

    // A home or a cloud machine has a whole /64, and each of its addresses is the same client.
    std::vector<TestRequest> from_one_network;
    // Hosts 1 to 19 in hex, which are 25 addresses with the same first 64 bits. Counted one by
    // one, all would get a 401.
    for (int host = 1; host <= 25; ++host) {
        from_one_network.push_back(from_client(fmt::format("2001:db8:1:2::{:x}", host), login("ben", "guess")));
    }
    EXPECT_THAT(statuses_at_once(server, from_one_network),
                testing::ElementsAre(testing::Pair(401, 20), testing::Pair(429, 5)));
    server.expect({{.name = "the next /64", .request = from_client("2001:db8:1:3::1", login("ben"))}});
}

// What a refusal costs must not tell which names have an account.
TEST(SignIn, AnUnknownNameIsRefusedAsSlowlyAsAWrongPassword) {
    using Clock = std::chrono::steady_clock;
    constexpr int addresses = 15;
    // Makes 300 guesses, 20 from each address. The 150 for accounts are split over three names, 50
    // each, so no limit is reached and each guess is answered with a 401 after its delay.
    constexpr int failures_each = 20;
    TestServer server;
    // Fewer at each than an account takes from everywhere.
    const std::vector<std::string> known_names{"admin", "anna", "ben"};
    for (const auto& name : known_names | std::views::drop(1)) {
        must(create_user(*server.core_db(), name, hash_password(TestServer::password), Role::Designer));
    }

    // Half of them for accounts, half for names without an account, in turns, so that they wait alike.
    std::vector<std::future<std::pair<bool, Clock::duration>>> refusals;
    for (int i = 0; i < addresses * failures_each; ++i) {
        const bool is_known = i % 2 == 0;
        // Even turns take the accounts in rotation: 0 is admin, 2 anna, 4 ben, 6 admin again. Odd
        // turns take a name of their own, such as nobody7. As 15 is odd, each address sends both
        // kinds.
        const auto name = is_known ? known_names[(i / 2) % known_names.size()] : fmt::format("nobody{}", i);
        const auto guess = from_client(fmt::format("203.0.113.{}", i % addresses), login(name, "a wrong password"));
        refusals.push_back(std::async(std::launch::async, [&server, guess, is_known] {
            const auto sent = Clock::now();
            EXPECT_EQ(server.send(guess).status, 401);
            return std::pair(is_known, Clock::now() - sent);
        }));
    }
    std::vector<Clock::duration> known;
    std::vector<Clock::duration> unknown;
    for (auto& refusal : refusals) {
        const auto [is_known, took] = refusal.get();
        (is_known ? known : unknown).push_back(took);
    }

    // Takes its list by value because nth_element reorders it. Of 150 times it gives the one at
    // index 75 in sorted order; a median isn't moved by a few slow answers on a busy machine, as a
    // mean would be.
    const auto median = [](std::vector<Clock::duration> times) {
        std::ranges::nth_element(times, times.begin() + (times.size() / 2));
        return std::chrono::duration_cast<std::chrono::milliseconds>(times[times.size() / 2]);
    };
    const auto known_median = median(known);
    const auto unknown_median = median(unknown);
    RecordProperty("wrong_password_median_ms", static_cast<int>(known_median.count()));
    RecordProperty("unknown_name_median_ms", static_cast<int>(unknown_median.count()));
    // The second's delay must apply to unknown names too. The next check works in both directions,
    // so an unknown name may be neither much faster nor much slower.
    EXPECT_GE(unknown_median, std::chrono::seconds(1));
    EXPECT_LT(std::chrono::abs(known_median - unknown_median), std::chrono::milliseconds(300))
        << "a wrong password's median took " << known_median << ", an unknown name's " << unknown_median;
}

}  // namespace
}  // namespace quenro
