#include <csignal>
#include <list>

#include "assistant_fixture.h"
#include "base/clock.h"
#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

using json::Object;

// Sends the request on a connection of its own and doesn't wait for the answer.
void start_request(std::list<TestClient>& clients, const TestServer& server, const Account& account,
                   TestRequest request) {
    clients.emplace_back(server.port()).start(with_header(std::move(request), "cookie", "quenro=" + account.token));
}

FakeAnswer endless_answer(const Request& /*call*/ = {}) {
    return event_stream(start_event(), FakeAnswer::Ending::Hang);
}

TEST_F(Assistant, EveryRouteNeedsASignedInUserAndAKey) {
    const auto requests = {generate(""), vision("application/pdf"), edit(""), translate("")};
    for (const auto& request : requests) {
        server.expect({{.name = request.target, .request = request, .status = 401, .error = "Sign in to use Claude."}});
    }
    restart_with({{"ANTHROPIC_API_KEY", " "}});
    for (const auto& request : requests) {
        server.expect({{.name = request.target, .request = request, .status = 503, .contains = "No Claude API key: "}});
    }
}

TEST_F(Assistant, FindsTheKeyInAVariableANamedFileOrTheHomeFolder) {
    const auto folder = scratch_folder();
    const auto& home = folder.path();
    must(write_file(home / ".quenro/anthropic-key", "from-home\n"));
    must(write_file(home / "named", " from-file\n"));

    const auto key_used_with = [&](const std::map<std::string, std::string>& variables) {
        restart_with(variables);
        if (server.send(anna, translate()).status == 503) return std::string("none");
        return std::string(*api.requests().back().headers.get("x-api-key"));
    };
    EXPECT_EQ(key_used_with({{"HOME", home}, {"QUENRO_KEY_FILE", home / "named"}}), key);
    EXPECT_EQ(key_used_with({{"ANTHROPIC_API_KEY", ""}}), "from-file");
    EXPECT_EQ(key_used_with({{"QUENRO_KEY_FILE", ""}}), "from-home");
}

TEST_F(Assistant, TheCapsHoldForTheDayAcrossACrash) {
    restart_with({{"QUENRO_USER_DOLLARS", "0.021"}, {"QUENRO_DAILY_DOLLARS", "0.06"}});
    const auto admin = server.admin();
    const std::string own = "Your Claude budget for today ($0.021) is used up; try again tomorrow.";
    const std::string shared = "Today's budget ($0.06) is used up; try again tomorrow.";
    must(server.core_db()->execute("INSERT INTO spend_user VALUES (?1, '2020-01-01', 9)", {anna.id}));

    server.expect({
        {.name = "within the cap", .as = anna, .request = translate()},
        {.name = "at the cap", .as = anna, .request = translate(), .status = 429, .error = own},
        {.name = "an admin", .as = admin, .request = translate()},
        {.name = "has no cap of its own", .as = admin, .request = translate()},
    });
    server.stop(SIGKILL);
    server.start();
    server.expect({
        {.name = "but the server has", .as = admin, .request = translate(), .status = 429, .error = shared},
        {.name = "one's own comes first", .as = anna, .request = translate(), .status = 429, .error = own},
    });

    const auto file = server.data_dir() / "spend.json";
    must(write_file(file, R"({"day":"2020-01-01","dollars":9})"));
    server.restart();
    server.call(admin, translate());
    EXPECT_EQ(must(read_file(file)), fmt::format(R"({{"day":"{}","dollars":0.021}})", today()));
}

// A cap that can't be read stops the start (the settings' own tests show that); a blank one is unset.
TEST_F(Assistant, ABlankCapIsTheDefault) {
    must(add_user_spend(*server.core_db(), anna.id, 1));
    must(write_file(server.data_dir() / "spend.json", json::write(Object{{"day", today()}, {"dollars", 5}})));
    restart_with({{"QUENRO_USER_DOLLARS", " "}, {"QUENRO_DAILY_DOLLARS", ""}});

    server.expect({
        {.name = "own", .as = anna, .request = edit(), .status = 429, .contains = "today ($1) is used up"},
        {.name = "shared",
         .as = server.admin(),
         .request = edit(),
         .status = 429,
         .contains = "budget ($5) is used up"},
    });
}

TEST_F(Assistant, SigningOutDuringACallDoesNotMakeItFree) {
    api.respond_with([&](const Request&) {
        server.call(anna, post("/api/logout"));
        return claude_answer(Object{});
    });
    server.call(anna, translate());
    EXPECT_EQ(spent_by(anna), fake_call_dollars);
}

TEST_F(Assistant, TwoJobsRunAtOnceAndLeavingGivesAPermitBack) {
    const std::string busy = "Claude is busy with two requests already; try again in a minute.";
    std::list<TestClient> clients;
    const auto start_endless = [&](const TestRequest& request) {
        const auto calls = api.requests().size() + 1;
        api.queue(endless_answer());
        start_request(clients, server, anna, request);
        return api.wait_for_requests(calls).size() == calls;
    };
    ASSERT_TRUE(start_endless(edit()));

    for (const auto& second : {generate(), vision(), edit()}) {
        ASSERT_TRUE(start_endless(second)) << second.target;
        server.expect({
            {.name = "generate", .as = anna, .request = generate(), .status = 429, .error = busy},
            {.name = "its description comes first", .as = anna, .request = generate(""), .status = 400},
            {.name = "edit", .as = anna, .request = edit(""), .status = 429, .error = busy},
            {.name = "vision", .as = anna, .request = vision(), .status = 429, .contains = "Two screenshots are being"},
            {.name = "translations need none", .as = anna, .request = translate()},
        });

        // A blank edit takes a permit, and is refused without a call.
        clients.pop_back();
        ASSERT_TRUE(eventually([&] { return server.send(anna, edit("")).status == 400; })) << second.target;
    }
}

TEST_F(Assistant, HangingUpStillCostsWhatTheApiHasRead) {
    std::list<TestClient> clients;
    api.respond_with(endless_answer);

    // Nothing tells when the server has read the first event, so this hangs up later and later until it has.
    auto patience = std::chrono::milliseconds(10);
    EXPECT_TRUE(eventually([&] {
        start_request(clients, server, anna, translate());
        std::this_thread::sleep_for(patience *= 2);
        clients.clear();
        return spent_by(anna) >= fake_input_dollars;
    }));
    EXPECT_THAT(server.log(), testing::ContainsRegex("1200 in / 0 out tokens, \\$0.005, [0-9]+s, stop abandoned\n"));
}

TEST_F(Assistant, WaitingCallsHoldUpNeitherRequestsNorTheStop) {
    // More than the server ever has workers.
    constexpr size_t waiting = 72;
    api.respond_with(endless_answer);
    std::list<TestClient> clients;
    for (size_t count = 0; count < waiting; ++count) start_request(clients, server, anna, translate());
    ASSERT_EQ(api.wait_for_requests(waiting).size(), waiting);

    api.queue(claude_answer(Object{}));
    server.expect({
        {.name = "another route", .request = get("/api/status")},
        {.name = "another call", .as = anna, .request = edit()},
    });
    EXPECT_EQ(server.stop(SIGTERM), 0);
    EXPECT_THAT(server.log(), testing::Not(testing::HasSubstr("couldn't finish")));
}

}  // namespace
}  // namespace quenro
