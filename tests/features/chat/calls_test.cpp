#include <chrono>
#include <csignal>

#include "base/base64.h"
#include "base/clock.h"
#include "base/crypto.h"
#include "base/number.h"
#include "base/text.h"
#include "chat_site.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;

class Calls : public ChatSite {
protected:
    // Gives the connection once the server has taken the poll up.
    TestClient park(const Chatter& person, std::string_view cursor = "sig=0") const {
        set_seen(person, 1);
        TestClient client(server.port());
        client.start(person.get("wait", cursor));
        EXPECT_TRUE(eventually(
            [&] { return query_text(*db, "SELECT seen FROM chat_people WHERE id = ?1", {person.id}) != "1"; }));
        return client;
    }

    const Chatter boss = owner();
    const Chatter zoe = visitor("Zoe");
};

class LongPoll : public Calls {};

TEST_F(LongPoll, WaitsForItsOwnNewsOnEveryPageOfBothPeople) {
    std::array pages{park(boss), park(boss), park(zoe)};
    const auto yan = visitor("Yan");
    server.call(boss.signal(yan.id, "busy"));
    const auto sent = server.call(zoe.write(boss, "Hello"))["msg"];

    for (auto& page : pages) {
        EXPECT_EQ(json_of(page.read_response()),
                  (Object{{"msgs", Array{sent}}, {"last", 1}, {"sigs", Array{}}, {"sig", 1}}));
    }
}

TEST_F(LongPoll, CatchesUpTwoHundredAtATime) {
    store_messages(zoe, boss, 150);
    store_messages(boss, zoe, 100);
    const auto first = server.call(zoe.get("wait", "sig=0&after=nonsense"));
    EXPECT_EQ(first["msgs"].items().size(), 200);
    EXPECT_EQ(first["msgs"][199]["id"], 200);
    EXPECT_EQ(first["last"], 250);
    EXPECT_EQ(server.call(zoe.get("wait", "sig=0&after=200"))["msgs"].items().size(), 50);
}

// Each signal is sent while its poll is being read, so some fall between the poll's look and its wait.
TEST_F(LongPoll, MissesNothingThatComesAsItBegins) {
    TestClient poll(server.port());
    TestClient sender(server.port());
    for (int round = 0; round < 500; ++round) {
        const auto start = Clock::now();
        sender.start(zoe.signal(boss.id, "ice"));
        poll.start(boss.get("wait", fmt::format("sig={}", round)));
        ASSERT_EQ(sender.read_response().status, 200);
        ASSERT_EQ(column(json_of(poll.read_response())["sigs"], "id"), Array{round + 1});
        ASSERT_LT(Clock::now() - start, std::chrono::seconds(20)) << "only the poll's deadline brought it";
    }
}

TEST_F(LongPoll, IsAnsweredWhenTheServerStops) {
    auto poll = park(zoe);
    EXPECT_EQ(server.stop(SIGTERM), 0);
    EXPECT_EQ(json_of(poll.read_response())["msgs"], Array{});
    server.start();
}

TEST_F(Calls, ASignalReachesItsRecipientAsOftenAsTheyAsk) {
    save_site(server, server.account("bea"), "bar");
    const auto twin = join(as_staff("bea"), "bar");
    ASSERT_EQ(twin.id, boss.id);
    const Object offer{{"video", true}, {"sdp", Array{"v=0\r\n", 1.5, nullptr}}};
    const Object ring{{"id", 1}, {"from", zoe.id}, {"name", "Zoe"}, {"k", "ring"}, {"data", offer}};

    auto poll = park(boss);
    server.call(zoe.signal(boss.id, "ring", offer));
    EXPECT_EQ(json_of(poll.read_response())["sigs"], Array{ring});
    server.expect({
        {.name = "again", .request = boss.get("wait", "sig=0"), .has = Object{{"sigs", Array{ring}}, {"sig", 1}}},
        {.name = "no cursor", .request = boss.get("wait", "sig=-1"), .has = Object{{"sigs", Array{}}, {"sig", 1}}},
    });

    server.call(twin.signal(twin.id, "taken"));
    EXPECT_EQ(column(server.call(twin.get("wait", "sig=0"))["sigs"], "k"), Array{"taken"});
}

TEST_F(Calls, SignalsAreChecked) {
    const std::string refused = "You can't call that person.";
    const auto of_size = [&](size_t bytes) {
        auto request = zoe.signal(boss.id, "ice");
        request.body.resize(bytes, ' ');
        return request;
    };

    server.expect({
        {.name = "not joined", .request = Chatter{.site = "cafe"}.signal(boss.id, "Ring"), .status = 401},
        {.name = "unknown kind", .request = zoe.signal(boss.id, "Ring"), .status = 400, .error = "no such signal"},
        {.name = "to a visitor", .request = zoe.signal(visitor("Yan").id, "ring"), .status = 403, .error = refused},
        {.name = "to oneself", .request = boss.signal(boss.id, "ring"), .status = 403, .error = refused},
        {.name = "taken, to another", .request = zoe.signal(boss.id, "taken"), .status = 403, .error = refused},
        {.name = "the largest", .request = of_size(200'000)},
        {.name = "too large", .request = of_size(200'001), .status = 413, .error = "too big"},
        {.name = "go away", .request = boss.post("away", {{"away", true}})},
        {.name = "ring when away", .request = zoe.signal(boss.id, "ring"), .status = 409, .error = "not online"},
        {.name = "hang up when away", .request = zoe.signal(boss.id, "hangup")},
    });
    set_seen(zoe, now_secs() - 45);
    server.expect({{.name = "ring when gone", .request = boss.signal(zoe.id, "ring"), .status = 409}});
}

TEST_F(Calls, TheRelayServerIsOfferedWithCredentialsForADay) {
    const Object stun{{"urls", Array{"stun:stun.l.google.com:19302", "stun:stun1.l.google.com:19302"}}};
    server.expect({
        {.name = "not joined", .request = get("/api/chat/cafe/ice"), .status = 401},
        {.name = "without a relay", .request = zoe.get("ice"), .has = Object{{"ice", Array{stun}}}},
    });

    server.setup = {.environment = {{"QUENRO_TURN", "turn:relay.example:3478"}},
                    .secret_files = {{"QUENRO_TURN_SECRET_FILE", "shared\n"}}};
    server.restart();
    const auto turn = server.call(zoe.get("ice"))["ice"][1];
    const auto user_name = turn["username"].string_or();
    EXPECT_EQ(turn["urls"], (Array{"turn:relay.example:3478?transport=udp", "turn:relay.example:3478?transport=tcp"}));
    EXPECT_THAT(user_name, testing::EndsWith(fmt::format(":w{}", zoe.id)));
    EXPECT_NEAR(parse_double(before_any(user_name, ":")).value_or(0), static_cast<double>(now_secs() + 86'400), 60);
    EXPECT_EQ(turn["credential"], base64_encode(hmac_sha1("shared", user_name)));
}

}  // namespace
}  // namespace quenro
