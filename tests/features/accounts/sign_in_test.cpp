#include <algorithm>
#include <chrono>
#include <future>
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
    const auto other_browser = server.admin();
    const auto cookie = server.send(login("admin")).header("set-cookie");
    ASSERT_THAT(cookie, testing::MatchesRegex("quenro=[0-9a-f]{48}; HttpOnly; SameSite=Lax; Path=/; Max-Age=2592000"));
    const Account browser{.token = std::string(split_first(before_any(cookie, ";"), "=")->after)};
    const Account from_a_backup{.token = *query_text(*server.core_db(), "SELECT token FROM sessions")};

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
    EXPECT_THAT(cookie_over("https"), testing::EndsWith("; Secure"));
    EXPECT_THAT(cookie_over("http"), testing::EndsWith("2592000"));
}

TEST(SignIn, ASessionThatCannotBeWrittenIsReported) {
    TestServer server;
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
        failing.push_back(std::async(std::launch::async, [&] {
            EXPECT_EQ(server.send(login("admin", "a wrong password")).status, 401);
            return Clock::now();
        }));
    }
    // Signed-in requests, sent and answered, until the first failure is.
    std::vector<std::pair<Clock::time_point, Clock::time_point>> others;
    while (failing.front().wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        const auto sent = Clock::now();
        EXPECT_EQ(server.send(admin, get("/api/me")).status, 200);
        others.emplace_back(sent, Clock::now());
    }
    auto first_failure = Clock::time_point::max();
    for (auto& attempt : failing) first_failure = std::min(first_failure, attempt.get());

    // One sent just before may fairly be answered just after.
    const auto well_before = first_failure - std::chrono::milliseconds(200);
    ASSERT_GT(std::ranges::count_if(others, [&](const auto& other) { return other.first < well_before; }), 0);
    for (const auto& [sent, answered] : others) {
        if (sent < well_before) EXPECT_LT(answered, first_failure) << "it waited for a failed sign-in";
    }
}

}  // namespace
}  // namespace quenro
