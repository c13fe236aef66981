/*
 * Checks a desktop copy, first where its front page leads in each mode, and then the gate that
 * shuts the editor when the cloud no longer vouches for the copy. The gate's tests end the copy's
 * session by emptying the cloud's table of sessions, or stop the cloud itself, and then watch what
 * the copy still answers. The copy learns of an ended session when it asks the cloud, so a check
 * or a password has to come before the state it is to change. Others count wrong passwords, which
 * must run out at the copy before they do at the cloud.
 */
#include <csignal>
#include <functional>
#include <future>
#include <vector>

#include <gmock/gmock.h>

#include "features/cloud/copies.h"

namespace quenro::cloud {
namespace {

// The mode is any JSON value, so that a test can also send one that the server must refuse.
TestRequest choose(const json::Value& mode) {
    return post("/api/desktop/mode", Object{{"mode", mode}});
}

TEST(DesktopCopy, TheFrontPageFollowsTheChosenMode) {
    // The "&" has to be escaped where the address is put into a page, but stay as it is in a
    // redirect.
    auto setup = desktop_copy_of("http://127.0.0.1:1/a&b");
    setup.environment["QUENRO_PUBLIC_URL"] = "http://my-pc.local:80";
    TestServer copy(setup);
    // The copy's own address travels inside a query, so its ":" and "/" are encoded, and the
    // encoder also turns "-" into %2D.
    const std::string online_editor = "http://127.0.0.1:1/a&b/app?desktop=http%3A%2F%2Fmy%2Dpc.local%3A80";
    const auto front_page_goes_to = [&] { return copy.send(get("/")).header("location"); };

    // Before a mode is chosen the front page leads to the page that offers the choice.
    EXPECT_EQ(front_page_goes_to(), "start");
    EXPECT_EQ(copy.call(choose("online")), (Object{{"go", online_editor}, {"mode", "online"}}));
    EXPECT_EQ(front_page_goes_to(), online_editor);

    // Offline leads to the connect page as long as there is no account, and to the editor once
    // there is one. Modes are compared exactly, so "Online" is refused.
    copy.expect({
        {.name = "offline", .request = choose("offline"), .has = Object{{"go", "connect"}}},
        {.name = "front page", .request = get("/"), .contains = "the front end's index"},
        {.name = "marked", .request = get("/start"), .contains = R"("choice on" data-m="offline")"},
        {.name = "escaped", .request = get("/connect"), .contains = "/a&amp;b/app?signup"},
        {.name = "no account, no gate", .request = get("/app"), .contains = "the editor"},
        {.name = "nothing to check", .request = post("/api/cloud/check"), .has = Object{{"state", "none"}}},
        {.name = "other mode", .request = choose("Online"), .status = 400, .error = "online or offline"},
    });

    copy.account("anna");
    EXPECT_EQ(copy.call(choose("offline"))["go"], "app");
    // When the choice can't be stored the call must fail, or the user would be sent on in a mode
    // that the next start doesn't know.
    break_writes(*copy.core_db(), "INSERT", "settings");
    EXPECT_EQ(copy.send(choose("online")).status, 500);
}

TEST(DesktopCopy, ASelfHostedCopyIsNone) {
    // The cloud is out of reach here, and still an account can list its projects: the gate belongs
    // to desktop copies.
    TestServer copy(self_hosted_copy_of("http://127.0.0.1:1"));
    copy.expect({
        {.name = "start page", .request = get("/start"), .status = 404},
        {.name = "mode", .request = choose("online"), .status = 404, .error = "Only Quenro on a computer has this."},
        {.name = "status", .request = get("/api/status"), .has = Object{{"cloud", nullptr}}},
        {.name = "front page", .request = get("/")},
        {.name = "no gate", .as = copy.account("anna"), .request = get("/api/projects")},
    });
}

struct LinkGate : testing::Test {
    // One call that needs the gate open stands for all of them.
    bool is_open() const { return copy.send(here, get("/api/projects")).status == 200; }

    TestServer cloud;
    // The order of these members is the order of the setup: the site must be published in the
    // cloud before the copy connects, or it wouldn't come along. A desktop copy asks for no setup
    // code, hence the empty one.
    std::string address = publish_site(cloud, cloud.account("anna"), "menu");
    TestServer copy{desktop_copy_of(cloud.url())};
    Account here = signed_in_by(copy, connect("anna", ""));
};

TEST_F(LinkGate, ShutsWhenTheCloudEndsTheSessionAndOpensWithThePassword) {
    copy.call(here, post("/api/cloud/push"));
    const auto status = copy.call(here, get("/api/status"));
    EXPECT_EQ(status["admin"], false);
    EXPECT_EQ(status["cloud"]["linked"], true);
    EXPECT_GT(status["cloud"]["pushed"].i64_or(), 0);
    EXPECT_EQ(status["cloud"]["pulled"], nullptr);

    // This ends the copy's session in the cloud, while the account's session at the copy goes on.
    must(cloud.core_db()->execute("DELETE FROM sessions"));
    const std::string locked = "Quenro needs the internet";
    // The check comes first since it is what shuts the gate. Editor pages are then locked, also
    // under an encoded path (%61 is "a") or below a designer's address, while sites, visitors'
    // calls and the status go on. An unknown route stays a 404, and a wrong password leaves the
    // gate shut until the right one opens it.
    copy.expect({
        {.name = "check", .request = post("/api/cloud/check"), .has = Object{{"state", "signin"}}},
        {.name = "editor", .request = get("/app"), .contains = locked},
        {.name = "spelt otherwise", .request = get("/%61dmin.html"), .contains = locked},
        {.name = "a designer's editor", .request = get("/sites/anna/app"), .contains = locked},
        {.name = "a site", .request = get("/sites/" + address + "/"), .contains = "Hello"},
        {.name = "API",
         .as = here,
         .request = get("/api/projects"),
         .status = 403,
         .has = Object{{"cloud_needed", true}}},
        {.name = "status", .as = here, .request = get("/api/status")},
        {.name = "a visitor's call", .request = get("/api/shop/menu/stock")},
        {.name = "no such route", .request = get("/api/nothing"), .status = 404},
        {.name = "wrong password", .as = here, .request = with_password("/api/cloud/verify", "wrong"), .status = 401},
        {.name = "password", .as = here, .request = with_password("/api/cloud/verify"), .has = Object{{"state", "ok"}}},
        {.name = "editor again", .request = get("/app"), .contains = "the editor"},
    });
    EXPECT_TRUE(is_open());
}

// Gives the answers in the order of n, however the requests overlap. The threads share the server
// and the request maker by reference, which holds because every answer is awaited before the
// return; n is copied since the loop goes on changing it.
std::vector<TestResponse> answers_at_once(const TestServer& server, int count,
                                          const std::function<TestRequest(int)>& request) {
    std::vector<std::future<TestResponse>> sent;
    for (int n = 0; n < count; ++n) {
        sent.push_back(std::async(std::launch::async, [&, n] { return server.send(request(n)); }));
    }
    std::vector<TestResponse> answers;
    for (auto& answer : sent) answers.push_back(answer.get());
    return answers;
}

// The cloud refuses an address after 20 wrong passwords within the hour, and the copy's is the address of all its
// users there.
TEST_F(LinkGate, NoOneElseTriesTheCloudPasswordThroughTheCopy) {
    // Without its session the copy has to use a password at the cloud, so each guess could cost it
    // one of the cloud's tries.
    must(cloud.core_db()->execute("DELETE FROM sessions"));
    const auto stranger = [](std::string_view password) {
        return from_client("192.168.1.20", with_password("/api/cloud/verify", password));
    };
    // Sent at once, since each wrong one takes a second.
    const auto answers = answers_at_once(copy, 20, [&](int guess) { return stranger(fmt::format("guess {}", guess)); });
    // The wording is the copy's own answer about its local account, so these guesses were weighed
    // here and not passed on.
    for (const auto& answer : answers) {
        EXPECT_EQ(json_of(answer)["error"], "That password isn't right; give the one of this Quenro's account.");
    }
    // Another account is refused even with the password that lets anna in, and the stranger's
    // used-up tries don't touch the owner.
    const auto other = copy.account("ben");
    copy.expect({
        {.name = "more of them", .request = stranger("guess"), .status = 429},
        {.name = "another account",
         .as = other,
         .request = with_password("/api/cloud/verify"),
         .status = 403,
         .error = "Only anna signs this Quenro in to the cloud."},
        {.name = "the owner",
         .as = here,
         .request = with_password("/api/cloud/verify"),
         .has = Object{{"state", "ok"}}},
    });

    must(cloud.core_db()->execute("DELETE FROM sessions"));
    copy.expect({{.name = "the owner, signed out here", .request = with_password("/api/cloud/verify")}});
    // Ten wrong tries from the owner's own session use up her budget, which is below the cloud's
    // 20. The cookie is set by hand because these requests go out without an account.
    const auto owners_wrong = answers_at_once(copy, 10, [&](int /*guess*/) {
        return with_header(with_password("/api/cloud/verify", "wrong"), "cookie", "quenro=" + here.token);
    });
    for (const auto& answer : owners_wrong) EXPECT_EQ(answer.status, 401);
    copy.expect({{.name = "stops short of the cloud's limit",
                  .as = here,
                  .request = with_password("/api/cloud/verify"),
                  .status = 429}});
    // The login succeeds at the cloud, so the wrong passwords sent through the copy stayed below
    // its limit.
    cloud.expect({{.name = "which still lets the copy in",
                   .request = post("/api/login", Object{{"name", "anna"}, {"password", TestServer::password}})}});
}

TEST_F(LinkGate, OutlastsAShortOutageButStartsShut) {
    // No answer isn't a refusal: a gate that was open stays open while the cloud is away.
    ASSERT_EQ(cloud.stop(SIGTERM), 0);
    EXPECT_EQ(copy.call(post("/api/cloud/check"))["state"], "offline");
    EXPECT_TRUE(is_open());

    // Being open doesn't outlast the process. After a restart the copy needs the cloud's word
    // first, and there is none to be had.
    copy.restart();
    EXPECT_FALSE(is_open());

    // The cloud has to be up before the copy starts, because it is the copy's check at start that
    // opens the gate. That check may end after the first request comes in, hence the waiting.
    cloud.start();
    copy.restart();
    EXPECT_TRUE(eventually([&] { return is_open(); })) << "the check at start opens it";
}

}  // namespace
}  // namespace quenro::cloud
