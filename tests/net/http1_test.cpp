/*
 * Drives a running HTTP/1 server over real sockets: framing, time limits, shared budgets of memory
 * and disk, the choice of who gives way when the server is full, and stopping. A test starts the
 * server with limits of its own and then connects to port(); the order of its clients and the
 * pauses between them decide who has waited longest. Requests to /deaf and /park release the
 * semaphore parked once their handler runs, so waiting for it proves that a connection is busy.
 * The handler of /deaf answers "late" after the test has released deaf_may_answer, while /park
 * ends when its client hangs up or the server stops.
 */
#include <list>
#include <ranges>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "server_fixture.h"
#include "support/results.h"
#include "support/test_client.h"

namespace quenro {
namespace {

using namespace std::chrono_literals;

class Http1 : public ServerTest {
protected:
    // Writes the bytes as they are, so that a test can send what a proper client would not. The
    // connection lasts for this one response; a test that looks at what happens afterwards needs a
    // TestClient of its own.
    TestResponse send_bytes(std::string_view bytes) {
        TestClient client(port());
        client.socket().write(bytes);
        return client.read_response();
    }

    TestResponse post(std::string body) {
        return send_request(port(), {.method = "POST", .target = "/echo", .body = std::move(body)});
    }

    TestResponse post_from(uint8_t address, std::string body) {
        return TestClient(port(), address).send({.method = "POST", .target = "/echo", .body = std::move(body)});
    }

    // The head of a POST of so many bytes, and one more than half of them: enough for the body to count whole.
    static std::string half_sent_post(size_t size) {
        // A size of 2'000'000 sends 1'000'001 bytes after the head. The added byte keeps the part
        // above one half for even sizes as well as odd ones.
        return fmt::format("POST /echo HTTP/1.1\r\nhost: a\r\ncontent-length: {}\r\n\r\n{}", size,
                           std::string(size / 2 + 1, 'a'));
    }
};

TEST_F(Http1, AnswersManyRequestsOnOneConnection) {
    start();
    TestClient client(port());

    // The query reaches the handler as it was sent: %20 is not decoded.
    const auto first = client.send({.method = "POST", .target = "/echo?a=%20", .body = "hello"});
    EXPECT_EQ(first.body, "hello");
    EXPECT_EQ(first.header("x-target"), "POST /echo a=%20");
    EXPECT_EQ(first.header("x-peer"), "127.0.0.1");
    EXPECT_THAT(first.header("date"), testing::EndsWith(" GMT"));

    // The length is that of the body that is left out. A body sent after all would be taken for
    // the start of the next response on this connection.
    EXPECT_EQ(client.send({.method = "HEAD", .target = "/echo", .body = "hello"}).header("content-length"), "5");
    // The host in an absolute target is the one that the handler sees.
    EXPECT_EQ(client.send({.target = "http://shop.example/echo"}).header("x-host"), "shop.example");

    const auto large = patterned_bytes(large_size);
    // Compared inside EXPECT_TRUE, so that a failure does not print both large bodies.
    EXPECT_TRUE(client.send({.method = "POST", .target = "/echo", .body = large}).body == large);

    EXPECT_EQ(client.send({.target = "/echo", .headers = {{"connection", "close"}}}).header("connection"), "close");
    EXPECT_TRUE(client.socket().wait_until_closed());
}

TEST_F(Http1, AnswersPipelinedRequestsInOrder) {
    start();
    TestClient client(port());
    constexpr int count = 1000;
    std::string requests;
    for (int index = 0; index < count; ++index) {
        // The number is padded to four digits to match the content-length. The line break after it
        // belongs to no body, so the server has to skip it before it reads the next request line.
        requests += fmt::format("POST /echo HTTP/1.1\r\nhost: a\r\ncontent-length: 4\r\n\r\n{:04}\r\n", index);
    }
    client.socket().write(requests);
    // One lost or swapped answer would shift those that follow, so the first mismatch ends the
    // test.
    for (int index = 0; index < count; ++index) ASSERT_EQ(client.read_response().body, fmt::format("{:04}", index));
}

TEST_F(Http1, KeepsAnOldClientsConnectionOnlyWhenAsked) {
    start();
    EXPECT_EQ(send_bytes("GET /echo HTTP/1.0\r\n\r\n").header("connection"), "close");
    // The option is recognised whatever its case, and HTTP/1.0 needs no host field.
    EXPECT_EQ(send_bytes("GET /echo HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n").header("connection"), "keep-alive");
}

TEST_F(Http1, ReadsAChunkedRequestHoweverItIsSplit) {
    start();
    // A field after the last chunk must not pass for one of the head: the handler must see no
    // cookie in either case.
    for (const std::string trailer : {"", "Cookie: forged\r\n"}) {
        const auto request =
            "POST /echo HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n3;x=y\r\nabc\r\n2\r\nde\r\n0\r\n" +
            trailer + "\r\n";
        TestClient client(port());
        // The request is cut at every place between its first and last byte, also within line
        // breaks and chunk sizes. The rounds share one connection, so a byte left over from one
        // would spoil the next.
        for (size_t cut = 1; cut < request.size(); ++cut) {
            client.socket().write(request.substr(0, cut));
            // Gives the first part time to be read alone; otherwise both could arrive together and
            // the cut would test nothing.
            std::this_thread::sleep_for(1ms);
            client.socket().write(request.substr(cut));

            const auto response = client.read_response();
            ASSERT_EQ(response.body, "abcde") << "cut at " << cut;
            ASSERT_EQ(response.header("x-cookie"), "");
        }
    }
}

TEST_F(Http1, AsksForABodyOnlyWhenItWouldTakeIt) {
    start({.body_limit = 10});
    TestClient client(port());
    // Two bytes are within the limit of 10, so the server asks for them with a 100 and answers
    // once they have come.
    client.start(
        {.method = "POST", .target = "/echo", .headers = {{"expect", "100-continue"}, {"content-length", "2"}}});
    EXPECT_EQ(client.read_response().status, 100);
    client.socket().write("ok");
    EXPECT_EQ(client.read_response().body, "ok");

    // Eleven bytes are one too many, so the refusal is the first response and no 100 comes before
    // it.
    client.start({.method = "POST", .headers = {{"expect", "100-continue"}, {"content-length", "11"}}});
    EXPECT_EQ(client.read_response().status, 413);

    // HTTP/1.0 knows no such answer.
    TestClient old(port());
    old.socket().write("POST /echo HTTP/1.0\r\nexpect: 100-continue\r\ncontent-length: 2\r\n\r\n");
    old.socket().write("ok");
    EXPECT_EQ(old.read_response().body, "ok");
}

TEST_F(Http1, RefusesMalformedAndOversizedRequestsAndCloses) {
    start({.body_limit = 10});
    const std::string post = "POST /echo HTTP/1.1\r\nhost: a\r\n";
    const std::string chunked = post + "transfer-encoding: chunked\r\n\r\n";
    // A head of 65'000 bytes and a little more still passes at the end of this test, so the limit
    // lies between that and 70'000. Each 35'000 part would fit alone, but the two together do not.
    const std::string long_text(70'000, 'a');
    const std::string half_long(35'000, 'a');
    std::string many_fields;
    // A thousand fields of six bytes come to 6000 bytes, far below the limit on size, so it is
    // their number that is refused.
    for (int index = 0; index < 1000; ++index) many_fields += "a: b\r\n";

    // The body limit of 10 is applied to chunks as they are announced: after 6 bytes, a chunk of 5
    // would make 11 and is refused before its data is sent.
    const struct {
        std::string_view name;
        std::string bytes;
        int status;
    } cases[] = {
        {"a TLS greeting", "\x16\x03\x01\x02", 400},
        {"a target that is no path", "GET echo HTTP/1.1\r\nhost: a\r\n\r\n", 400},
        {"no host", "GET /echo HTTP/1.1\r\n\r\n", 400},
        {"a user in the target", "GET http://me@shop.example/echo HTTP/1.1\r\nhost: a\r\n\r\n", 400},
        {"an unknown version", "GET / HTTP/3.0\r\n\r\n", 400},
        {"a space before the colon", post + "content-length : 1\r\n\r\n", 400},
        {"two hosts", post + "host: a\r\nhost: b\r\n\r\n", 400},
        {"two lengths", post + "content-length: 1\r\ncontent-length: 2\r\n\r\nab", 400},
        {"a negative length", post + "content-length: -1\r\n\r\n", 400},
        {"a length and chunks", post + "content-length: 1\r\ntransfer-encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        {"an unknown coding", post + "transfer-encoding: gzip\r\n\r\n", 400},
        {"chunks in HTTP/1.0", "POST /echo HTTP/1.0\r\ntransfer-encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        {"a line feed in a chunk's extension", chunked + "1;a=\"\nb\"\r\nc\r\n0\r\n\r\n", 400},
        {"a chunk size that is no number", chunked + "zz\r\n", 400},
        {"a long target", "GET /" + long_text + " HTTP/1.1\r\nhost: a\r\n\r\n", 431},
        {"a long field that never ends", post + "a: " + long_text, 431},
        {"long only together", "GET /" + half_long + " HTTP/1.1\r\nhost: a\r\na: " + half_long + "\r\n\r\n", 431},
        {"too many fields", post + many_fields + "\r\n", 431},
        {"a chunk line that never ends", chunked + "1;" + long_text, 431},
        {"a large body, sent in full", post + "content-length: 8000000\r\n\r\n" + std::string(8'000'000, 'a'), 413},
        {"large in chunks", chunked + "6\r\nabcdef\r\n6\r\nabcdef\r\n", 413},
        {"a chunk larger than any body, announced", chunked + "6\r\nabcdef\r\n5\r\n", 413},
    };
    for (const auto& [name, bytes, status] : cases) {
        SCOPED_TRACE(name);
        TestClient client(port());
        // The write must succeed even for the body of 8'000'000 bytes, so the server has to go on
        // taking what a refused client sends until the client can read the answer.
        EXPECT_TRUE(client.socket().write(bytes));
        EXPECT_EQ(client.read_response().status, status);
        EXPECT_TRUE(client.socket().wait_until_closed());
    }

    // The local string named post hides the method, hence this->. Exactly 10 bytes are still
    // accepted.
    EXPECT_EQ(this->post("0123456789").status, 200);
    EXPECT_EQ(send_request(port(), {.target = "/echo", .headers = {{"a", std::string(65'000, 'a')}}}).status, 200);
}

TEST_F(Http1, AFailingHandlerIsA500) {
    start();
    TestClient client(port());
    // The three requests go through one client, so a failure must leave the server able to answer
    // the next one.
    for (const auto* target : {"/throw", "/throw-at-once", "/inject"}) {
        const auto response = client.send({.target = target});
        EXPECT_EQ(response.status, 500) << target;
        // What the failed handler meant to send must not leak into the error response.
        EXPECT_FALSE(response.headers.contains("set-cookie"));
    }
}

TEST_F(Http1, GivesUpOnStalledClients) {
    start({.stall_limit = short_limit});
    // A client that has sent nothing is closed without an answer; one that has begun a head or a
    // body is told 408.
    EXPECT_TRUE(TestSocket::connect(port()).wait_until_closed());
    EXPECT_EQ(send_bytes("GET / HT").status, 408);
    EXPECT_EQ(send_bytes("POST /echo HTTP/1.1\r\nhost: a\r\ncontent-length: 5\r\n\r\nab").status, 408);
    TestClient promising(port());
    promising.start({.method = "POST", .headers = {{"expect", "100-continue"}, {"content-length", "5"}}});
    EXPECT_EQ(promising.read_response().status, 100);
    EXPECT_EQ(promising.read_response().status, 408);

    TestClient dripping(port());
    dripping.socket().write("GET /echo HTTP/1.1\r\nhost: a\r\n");
    // The lines come a tenth of the limit apart but take five times the limit together. The limit
    // therefore has to cover the head as a whole, or a client could hold its place by sending a
    // line now and then.
    for (int line = 0; line < 50; ++line) {
        dripping.socket().write("a: b\r\n");
        std::this_thread::sleep_for(short_limit / 10);
    }
    dripping.socket().write("\r\n");
    EXPECT_EQ(dripping.read_response().status, 408);
}

TEST_F(Http1, AClientThatDoesNotReadLosesItsPlace) {
    start({.connection_limit = 1, .stall_limit = short_limit * 5});
    put_file("large.bin", patterned_bytes(large_size));

    TestClient not_reading(port());
    not_reading.start({.target = "/large.bin"});
    // The only place is taken by a client that leaves its answer unread, so this request succeeds
    // only if that client loses it.
    EXPECT_EQ(post("next").body, "next");
    // A status of 0 means that no whole response came.
    EXPECT_EQ(not_reading.read_response().status, 0);
}

TEST_F(Http1, WhenEveryConnectionIsBusyANewcomerIsToldSo) {
    start({.connection_limit = 1});
    TestClient handled(port());
    handled.start({.target = "/deaf"});
    // A connection whose head is still awaited may be given up for a newcomer, so the test has to
    // be sure that the handler is already running.
    ASSERT_TRUE(arrives(parked));

    const auto refused = send_request(port(), {.target = "/echo"});
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.body, "The server is busy; try again shortly");
    // The refusal came while the handler was still held, so the newcomer did not have to wait for
    // a place.
    deaf_may_answer.release();
    EXPECT_EQ(handled.read_response().body, "late");
    // Once the answered connection waits for its next request, there is room for a newcomer again.
    std::this_thread::sleep_for(short_limit);
    EXPECT_EQ(send_request(port(), {.target = "/echo"}).status, 200);
}

// Closing at once would answer what it still sends with a reset, which may overtake the refusal on its way.
TEST_F(Http1, ARefusedClientMayGoOnSendingUntilItHasTheAnswer) {
    start({.connection_limit = 1});
    TestClient handled(port());
    handled.start({.target = "/deaf"});
    ASSERT_TRUE(arrives(parked));

    TestClient refused(port());
    // Announces far more than it will send, so the server still expects a body when it refuses.
    refused.socket().write("POST /echo HTTP/1.1\r\nhost: a\r\ncontent-length: 1000000\r\n\r\n");
    EXPECT_EQ(refused.read_response().status, 503);
    for (int piece = 0; piece < 4; ++piece) {
        // A reset provoked by one piece would make a later write fail. The pauses leave time for
        // it to arrive.
        EXPECT_TRUE(refused.socket().write(std::string(8192, 'a'))) << piece;
        std::this_thread::sleep_for(short_limit / 4);
    }
    deaf_may_answer.release();
    EXPECT_EQ(handled.read_response().body, "late");
}

TEST_F(Http1, WhenFullTheLongestWaitForAHeadMakesRoom) {
    start({.connection_limit = 3});
    TestClient handled(port());
    handled.start({.target = "/deaf"});
    ASSERT_TRUE(arrives(parked));
    TestClient oldest(port());
    oldest.socket().write("GET /echo HTTP/1.1\r\nhost: a\r\n");
    // Separates the two waits, so that the unfinished head is clearly older than the idle
    // connection opened next.
    std::this_thread::sleep_for(short_limit);
    TestClient idle(port());
    EXPECT_EQ(idle.send({.target = "/echo"}).status, 200);

    // The three places are taken. The handled request is not waiting for its client and cannot be
    // given up, so the choice is between the two waits, and the older one goes.
    EXPECT_EQ(send_request(port(), {.target = "/echo"}).status, 200);
    EXPECT_TRUE(oldest.socket().wait_until_closed());
    EXPECT_EQ(idle.send({.target = "/echo"}).status, 200);
    deaf_may_answer.release();
    EXPECT_EQ(handled.read_response().body, "late");
}

TEST_F(Http1, ARequestSentDuringALongWaitIsAnsweredAfterIt) {
    start();
    TestClient client(port());
    client.start({.target = "/deaf"});
    ASSERT_TRUE(arrives(parked));
    std::this_thread::sleep_for(200ms);
    client.socket().write("POST /echo HTTP/1.1\r\nhost: a\r\ncontent-length: 4\r\n\r\nnext");
    // Lets the server notice the new bytes while the handler still runs. They must be neither lost
    // nor taken for a hang-up.
    std::this_thread::sleep_for(50ms);
    deaf_may_answer.release();

    EXPECT_EQ(client.read_response().body, "late");
    EXPECT_EQ(client.read_response().body, "next");
}

TEST_F(Http1, ClosesAnIdleConnectionButNotOneThatWaitsForItsHandler) {
    start({.stall_limit = short_limit * 3, .idle_limit = short_limit});
    TestClient client(port());
    client.start({.target = "/deaf"});
    // Five times short_limit is beyond both the stall limit of three and the idle limit of one,
    // yet neither may run while the handler works. The idle limit starts to count after the
    // answer.
    std::this_thread::sleep_for(short_limit * 5);
    deaf_may_answer.release();

    EXPECT_EQ(client.read_response().body, "late");
    EXPECT_TRUE(client.socket().wait_until_closed());
}

TEST_F(Http1, HangingUpEndsTheWaitAndHarmsNothing) {
    start();
    put_file("large.bin", patterned_bytes(large_size));
    // A wait that has gone on for a while is watched otherwise than one that has just begun.
    for (const auto waited : {0ms, 200ms}) {
        {
            TestClient waiting(port());
            waiting.start({.target = "/park"});
            ASSERT_TRUE(arrives(parked));
            std::this_thread::sleep_for(waited);
            // The handler must still be waiting while its client is connected; otherwise the later
            // signal would prove nothing about the hang-up, which comes at the end of this block.
            EXPECT_FALSE(released.try_acquire());
        }
        EXPECT_TRUE(arrives(released)) << "after " << waited.count() << " ms";
    }

    // Writing a file to a client that has gone raises SIGPIPE.
    for (int client = 0; client < 20; ++client) TestClient(port()).start({.target = "/large.bin"});
    // SIGPIPE ends a process by default, so an answer here shows that the server outlived the
    // clients that left.
    EXPECT_EQ(post("alive").body, "alive");
}

TEST_F(Http1, LargeBodiesShareABudgetThatSparesSmallRequests) {
    start({.memory_limit = 4 * ServerOptions::mebibyte});
    const std::string body(2 * ServerOptions::mebibyte, 'a');

    TestClient only_announces(port());
    // Nothing of the announced 50 MB is sent, so it must not count; if it did, the holder's body
    // would find no room.
    only_announces.start({.method = "POST", .target = "/echo", .headers = {{"content-length", "50000000"}}});
    TestClient holder(port());
    holder.start({.method = "POST", .target = "/deaf", .body = body});
    ASSERT_TRUE(arrives(parked));

    // The held body and this one would fill the 4 MiB exactly, but a part is kept for small
    // requests, so the large one is refused and the small one passes.
    EXPECT_EQ(post(body).status, 503);
    EXPECT_EQ(post("small").status, 200);

    deaf_may_answer.release();
    EXPECT_EQ(holder.read_response().status, 200);
    EXPECT_EQ(post(body).status, 200);
}

TEST_F(Http1, ABodyHoldsMemoryAsItComesAndThoseThatFitSucceed) {
    // Room for four such bodies on disk, and in memory, beside the share that is kept for small requests.
    constexpr size_t body_size = ServerOptions::mebibyte;
    // The long grace keeps the rule on pace out of this test, which leaves bodies unfinished on
    // purpose.
    start({.memory_limit = 6 * ServerOptions::mebibyte, .spool_limit = 6 * ServerOptions::mebibyte, .body_grace = 30s});
    const auto head = fmt::format("POST /echo HTTP/1.1\r\nhost: a\r\ncontent-length: {}\r\n\r\n", body_size);
    const TestRequest awaited{
        .method = "POST",
        .target = "/echo",
        .headers = {{"expect", "100-continue"}, {"content-length", std::to_string(body_size)}},
    };
    const auto body = patterned_bytes(body_size);
    const auto half = body.size() / 2 + 1;
    // Opens six clients that ask before they send, and collects the first status of each: 100 if
    // the body is wanted, 503 if there is no room for it.
    const auto first_answers = [&](std::list<TestClient>& clients) {
        std::vector<int> statuses;
        for (int count = 0; count < 6; ++count) {
            clients.emplace_back(port()).start(awaited);
            statuses.push_back(clients.back().read_response().status);
        }
        return statuses;
    };

    // Only announced, or promised and not sent, bodies take nothing; half of one is enough for it to hold its whole
    // share, so that it can finish.
    std::list<TestClient> announcing;
    for (int count = 0; count < 20; ++count) announcing.emplace_back(port()).socket().write(head);
    std::list<TestClient> promising;
    EXPECT_THAT(first_answers(promising), testing::Each(100));
    std::list<TestClient> uploads;
    for (int count = 0; count < 4; ++count) uploads.emplace_back(port()).socket().write(head + body.substr(0, half));
    std::this_thread::sleep_for(short_limit);

    // A client that would wait for its body to be asked for is refused before it sends a body that would not fit.
    std::list<TestClient> refused;
    // The four half-sent uploads hold the room for four bodies, so a fifth does not fit and none
    // of these six is asked for its body.
    EXPECT_THAT(first_answers(refused), testing::Each(503));
    for (auto& client : uploads) client.socket().write(body.substr(half));
    for (auto& client : uploads) EXPECT_TRUE(client.read_response("POST").body == body);

    // Six clients were promised, but a promise reserves nothing and there is room for four, so
    // only four of them go on.
    for (auto& client : promising | std::views::take(4)) client.socket().write(body);
    for (auto& client : promising | std::views::take(4)) EXPECT_TRUE(client.read_response("POST").body == body);
}

// Bodies that come slowly wait on disk, where they cost the memory nothing, in files that have no name.
TEST_F(Http1, LargeBodiesWaitOnDiskUntilTheyHaveAllCome) {
    constexpr size_t body_size = ServerOptions::mebibyte;
    start({.memory_limit = 4 * ServerOptions::mebibyte, .body_grace = 30s});
    const auto body = patterned_bytes(body_size);
    const auto half = body.size() / 2 + 1;
    const auto head = fmt::format("POST /echo HTTP/1.1\r\nhost: a\r\ncontent-length: {}\r\n\r\n", body_size);
    std::list<TestClient> half_sent;
    // Twelve halves of 524'289 bytes are about 6 MiB, more than the 4 MiB of memory, so they
    // cannot all be held there.
    for (int count = 0; count < 12; ++count) half_sent.emplace_back(port()).socket().write(head + body.substr(0, half));
    // One of unknown length goes to disk once it has grown.
    TestClient chunked(port());
    chunked.socket().write("POST /echo HTTP/1.1\r\nhost: a\r\ntransfer-encoding: chunked\r\n\r\n" +
                           fmt::format("{:x}\r\n{}\r\n", half, body.substr(0, half)));
    std::this_thread::sleep_for(short_limit);

    // This body needs 2 of the 4 MiB, so it passes only if the thirteen unfinished ones leave the
    // memory free.
    EXPECT_TRUE(post(patterned_bytes(2 * ServerOptions::mebibyte)).body ==
                patterned_bytes(2 * ServerOptions::mebibyte));
    // The folder looks empty while the bodies are still waiting, because their files have no name
    // in it.
    EXPECT_TRUE(std::filesystem::is_empty(spool_folder));
    chunked.socket().write(fmt::format("{:x}\r\n{}\r\n0\r\n\r\n", body.size() - half, body.substr(half)));
    EXPECT_TRUE(chunked.read_response("POST").body == body);
    // Each is read in once it is there, and then counts against the memory.
    for (auto& client : half_sent) {
        // One client is finished and answered before the next goes on. Together, the twelve bodies
        // would need 12 MiB of memory.
        client.socket().write(body.substr(half));
        EXPECT_TRUE(client.read_response("POST").body == body);
    }

    // Where no file can be made, a body is held in memory as it comes.
    server.reset();
    // The folder's parent does not exist either, so creating a file there fails.
    start({.spool_folder = scratch.path() / "missing" / "folder"});
    EXPECT_TRUE(post(body).body == body);
}

TEST_F(Http1, ABodyMustKeepAPaceAndMayBeGivenUpWhenFull) {
    constexpr auto grace = short_limit * 10;
    start({.connection_limit = 3, .least_body_rate = 1000, .body_grace = grace});
    const std::string head = "POST /echo HTTP/1.1\r\nhost: a\r\ncontent-length: 100000\r\n\r\n";

    // Within their pace, until a new client needs the place of the one that has waited longest.
    const auto began = Clock::now();
    TestClient oldest(port());
    oldest.socket().write(head);
    // Makes the client without a body the one that has waited longest.
    std::this_thread::sleep_for(short_limit);
    TestClient keeping_up(port());
    // At 1000 bytes a second, these 1000 bytes are worth one second.
    keeping_up.socket().write(head + std::string(1000, 'a'));
    TestClient handled(port());
    handled.start({.target = "/deaf"});
    ASSERT_TRUE(arrives(parked));
    // Three connections fill the limit, so this one needs a place, and the handled request cannot
    // give its own.
    EXPECT_EQ(send_request(port(), {.target = "/echo"}).status, 200);
    EXPECT_TRUE(oldest.socket().wait_until_closed());
    // Shows that the oldest was closed to make room and not for its pace, since its grace had not
    // yet run out.
    EXPECT_LT(Clock::now() - began, grace);

    // A second's worth of the pace lasts a second beyond the grace, and no more.
    EXPECT_EQ(keeping_up.read_response().status, 408);
    EXPECT_GT(Clock::now() - began, grace + short_limit * 8);
    deaf_may_answer.release();
    EXPECT_EQ(handled.read_response().body, "late");
}

TEST_F(Http1, WhenFullABodyInItsPaceGoesLast) {
    start({.connection_limit = 50});
    const auto body = patterned_bytes(100'000);
    TestClient uploading(port());
    uploading.socket().write(fmt::format("POST /echo HTTP/1.1\r\nhost: a\r\ncontent-length: {}\r\n\r\n", body.size()));
    uploading.socket().write(body.substr(0, 1000));
    // Makes the upload the longest wait of all. If age alone decided, it would be the first to go.
    std::this_thread::sleep_for(short_limit);

    // All at once, so that some are given up before the server has seen them begin to idle.
    std::list<TestClient> idle;
    // With the upload, 251 connections compete for 50 places, so at least 201 have to go, and the
    // upload must not be one of them.
    for (int count = 0; count < 250; ++count) idle.emplace_back(port());
    EXPECT_TRUE(idle.front().socket().wait_until_closed());
    uploading.socket().write(body.substr(1000));
    EXPECT_TRUE(uploading.read_response("POST").body == body);
}

TEST_F(Http1, AQuickStartBuysNoLongTrickle) {
    start({.stall_limit = short_limit * 3, .least_body_rate = 1000, .body_grace = short_limit});
    TestClient trickling(port());
    // At 1000 bytes a second, half a million bytes would buy 500 seconds if the early speed were
    // credited in full.
    trickling.socket().write("POST /echo HTTP/1.1\r\nhost: a\r\ncontent-length: 1000000\r\n\r\n" +
                             std::string(500'000, 'a'));
    // A byte in every short_limit stays within the stall limit of three, so only the rule on pace
    // can end this upload. The thread uses trickling by reference and is declared after it, so it
    // is stopped and joined before the client is destroyed.
    const std::jthread dripping([&trickling](const std::stop_token& done) {
        while (!done.stop_requested() && trickling.socket().write("a")) std::this_thread::sleep_for(short_limit);
    });
    EXPECT_EQ(trickling.read_response().status, 408);
    EXPECT_EQ(post("next").body, "next");
}

TEST_F(Http1, AnUploadOrADownloadMayPauseForTheStallLimit) {
    start({.stall_limit = short_limit * 10, .least_body_rate = 1000, .body_grace = short_limit});
    const auto body = patterned_bytes(200'000);
    const auto head = fmt::format("POST /echo HTTP/1.1\r\nhost: a\r\ncontent-length: {}\r\n\r\n", body.size());
    const auto half = body.size() / 2;

    TestClient uploading(port());
    // Half of the body comes at once, and then nothing. The pause that follows is longer than the
    // grace but only half of the stall limit, so it must be forgiven.
    uploading.socket().write(head + body.substr(0, half));
    TestClient downloading(port());
    downloading.start({.target = "/large"});
    TestClient gone(port());
    gone.socket().write(head + body.substr(0, half));

    std::this_thread::sleep_for(short_limit * 5);
    uploading.socket().write(body.substr(half));
    EXPECT_TRUE(uploading.read_response("POST").body == body);
    EXPECT_EQ(downloading.read_response().body.size(), large_size);

    // With the pause before, the third client has been silent for fifteen times short_limit,
    // beyond the stall limit of ten.
    std::this_thread::sleep_for(short_limit * 10);
    EXPECT_EQ(gone.read_response().status, 408);
}

TEST_F(Http1, AnAnswerReadTooSlowlyIsGivenUpAndFreesItsShare) {
    start({.memory_limit = 2 * large_size, .stall_limit = short_limit * 3});
    TestClient slow(port());
    slow.start({.target = "/large"});
    ASSERT_TRUE(slow.socket().read_head());
    // The client keeps reading, one byte at a time, at gaps well below the stall limit. The answer
    // therefore has to be given up for its slowness and not for a pause.
    const std::jthread reading([&slow](const std::stop_token& done) {
        while (!done.stop_requested() && slow.socket().read(1)) std::this_thread::sleep_for(short_limit / 2);
    });

    int status = 503;
    // The budget has no room for a second large answer while the slow one holds its share, so a
    // 503 means trying again. Any other status ends the loop.
    for (int tries = 0; tries < 100 && status == 503; ++tries) {
        std::this_thread::sleep_for(short_limit);
        status = send_request(port(), {.target = "/large"}).status;
    }
    EXPECT_EQ(status, 200);
    // Ends a read that may still be blocked, so that the reading thread can be joined when the
    // test returns.
    slow.socket().shut_down();
}

TEST_F(Http1, OneAddressHoldsNoMoreThanItsShare) {
    constexpr size_t body_size = 2'000'000;
    start({.address_connection_limit = 8,
           .memory_limit = 16 * ServerOptions::mebibyte,
           .address_memory_limit = 4 * ServerOptions::mebibyte,
           .spool_limit = 16 * ServerOptions::mebibyte,
           .address_spool_limit = 4 * ServerOptions::mebibyte,
           .speaks_for_many = [](std::string_view peer) { return peer == "127.0.0.4"; }});
    const auto half_sent = half_sent_post(body_size);

    // Each half-sent body counts whole: two fill a client's share, but not the proxy's. All of loopback but the proxy
    // is one machine.
    std::list<TestClient> holding;
    // Addresses 2 and 3 count as one client and hold 4'000'000 of its 4'194'304 bytes. The proxy
    // at 4 holds as much, but has no share of its own to fill.
    for (const uint8_t address : {2, 3, 4, 4}) holding.emplace_back(port(), address).socket().write(half_sent);
    std::this_thread::sleep_for(short_limit);
    // Address 1 belongs to the same client as 2 and 3, so another mebibyte goes beyond its share.
    // Small bodies still pass.
    EXPECT_EQ(post_from(1, std::string(ServerOptions::mebibyte, 'a')).status, 503);
    EXPECT_EQ(post_from(4, std::string(3 * ServerOptions::mebibyte, 'a')).status, 200);
    EXPECT_EQ(post_from(1, "small").body, "small");

    // Beyond its connections, a client's new ones are closed at once.
    // More than it may hold, so that its connections fill its share even where a busy machine refuses one of them.
    std::list<TestClient> crowd;
    for (const uint8_t address : {5, 4}) {
        for (int count = 0; count < 12; ++count) crowd.emplace_back(port(), address);
    }
    std::this_thread::sleep_for(short_limit);
    // Address 6 has no connection yet, but it shares the eight of 2, 3 and 5, which are used up.
    // The proxy holds more than eight and is still served.
    EXPECT_TRUE(TestSocket::connect(port(), 6).wait_until_closed());
    EXPECT_EQ(post_from(4, "proxied").body, "proxied");
}

// A crowd that holds the disk for bodies must not keep out a client that holds nothing there: the client that holds
// most gives up one of its bodies, but never for itself.
TEST_F(Http1, AtTheEdgeOfTheDiskTheClientThatHoldsMostMakesRoom) {
    constexpr size_t body_size = 2'000'000;
    // The share of one address equals the whole limit, so it is the disk as a whole that runs out
    // here.
    start({.spool_limit = 8 * ServerOptions::mebibyte,
           .address_spool_limit = 8 * ServerOptions::mebibyte,
           .speaks_for_many = [](std::string_view peer) { return peer == "127.0.0.4"; }});
    const auto half_sent = half_sent_post(body_size);

    // Three half-sent bodies count whole, and fill the part of the disk that large bodies may take.
    std::list<TestClient> holding;
    for (int count = 0; count < 3; ++count) holding.emplace_back(port(), 2).socket().write(half_sent);
    std::this_thread::sleep_for(short_limit);
    // Addresses 1 and 2 are one client, the one that holds most, so nothing is given up for this
    // body.
    EXPECT_EQ(post_from(1, std::string(ServerOptions::mebibyte, 'a')).status, 503);

    const auto body = patterned_bytes(ServerOptions::mebibyte);
    // The proxy holds nothing on disk, so one of the three bodies has to go for it.
    EXPECT_TRUE(post_from(4, body).body == body);
    std::vector<int> statuses;
    for (auto& held : holding) {
        // Sends the missing 999'999 bytes. Which body was given up is not fixed, so the statuses
        // are compared without their order.
        held.socket().write(std::string(body_size - (body_size / 2 + 1), 'a'));
        statuses.push_back(held.read_response("POST").status);
    }
    // The one given up is told why.
    EXPECT_THAT(statuses, testing::UnorderedElementsAre(503, 200, 200));
}

// A crowd that always has a head just begun would otherwise make room only from the others, such as the idle connection
// that a browser uses next.
TEST_F(Http1, AtTheLimitACrowdsBodyGoesBeforeAnotherClientsIdleConnection) {
    start({.connection_limit = 4, .speaks_for_many = [](std::string_view peer) { return peer == "127.0.0.4"; }});
    TestClient browser(port(), 4);
    EXPECT_EQ(browser.send({.target = "/echo"}).status, 200);
    std::list<TestClient> uploads;
    for (int count = 0; count < 2; ++count) {
        uploads.emplace_back(port()).socket().write("POST /echo HTTP/1.1\r\nhost: a\r\ncontent-length: 100000\r\n\r\n" +
                                                    std::string(1000, 'a'));
    }
    std::this_thread::sleep_for(short_limit);

    // The fourth connection fills the limit. It was only just opened, so its head may be on the
    // way and it is not given up at once.
    TestClient fresh(port());
    TestClient newcomer(port());
    EXPECT_EQ(newcomer.send({.target = "/echo"}).status, 200);
    // The browser's connection has waited longest, but it belongs to a client that holds less than
    // the crowd, so it must still be there.
    EXPECT_EQ(browser.send({.target = "/echo"}).status, 200);
    std::vector<int> statuses;
    for (auto& upload : uploads) {
        upload.socket().write(std::string(99'000, 'a'));
        statuses.push_back(upload.read_response("POST").status);
    }
    EXPECT_THAT(statuses, testing::UnorderedElementsAre(503, 200));
}

// The browser, a proxy's peer, is among neither: it holds one idle connection, the one that it sends its next save on.
class Http1BesideACrowd : public Http1 {
protected:
    // Leaves one place for the browser, so the first connection beyond the crowd forces a choice.
    void start_with_room_for(size_t crowd_connections) {
        start({.connection_limit = crowd_connections + 1,
               .speaks_for_many = [](std::string_view peer) { return peer == "127.0.0.4"; }});
    }

    void browse() {
        // The answered request leaves the connection waiting for its next head. The pause makes it
        // old enough to be given up, so its survival says something.
        EXPECT_EQ(browser.emplace(port(), 4).send({.target = "/echo"}).status, 200);
        std::this_thread::sleep_for(short_limit * 2);
    }

    void expect_saved() {
        EXPECT_EQ(browser->send({.method = "POST", .target = "/echo", .body = "saved"}).body, "saved");
    }

    // Connecting needs the port of a started server, so the client is created in browse() and not
    // with the fixture.
    std::optional<TestClient> browser;
};

// A crowd of one connection is too light to be among the heaviest, yet its upload holds more than the browser.
TEST_F(Http1BesideACrowd, AtTheLimitABodyThatWaitedLongerGoesBeforeAnIdleConnection) {
    start_with_room_for(1);
    TestClient upload(port());
    upload.socket().write("POST /echo HTTP/1.1\r\nhost: a\r\ncontent-length: 100000\r\n\r\n" + std::string(1000, 'a'));
    // The upload has to begin its wait before the browser does; the test is about a body that has
    // waited longer than the idle connection.
    std::this_thread::sleep_for(short_limit);
    browse();

    EXPECT_EQ(TestClient(port()).send({.target = "/echo"}).status, 200);
    expect_saved();
    upload.socket().write(std::string(99'000, 'a'));
    // The upload is told 503 when it sends the rest, which shows that it was the one given up.
    EXPECT_EQ(upload.read_response("POST").status, 503);
}

// A crowd whose connections have only just been opened gives one of them up a moment later, rather than the browser's
// idle connection now.
TEST_F(Http1BesideACrowd, AtTheLimitAnIdleConnectionOutlastsTheNewConnectionsOfAHeavierClient) {
    start_with_room_for(2);
    browse();
    std::list<TestClient> crowd;
    for (int count = 0; count < 2; ++count) crowd.emplace_back(port());

    // The browser's connection is both idle and older than the two new ones. The newcomer is
    // answered all the same, at the cost of the crowd it belongs to.
    EXPECT_EQ(TestClient(port()).send({.target = "/echo"}).status, 200);
    expect_saved();
    std::vector<int> statuses;
    for (auto& connection : crowd) statuses.push_back(connection.send({.target = "/echo"}).status);
    // Exactly one of the two still answers, so making room cost a single connection.
    EXPECT_EQ(std::ranges::count(statuses, 200), 1);
}

TEST_F(Http1, AnAnswerKeepsItsShareOfTheBudgetUntilItIsRead) {
    start({.memory_limit = 2 * large_size});
    TestClient reading_late(port());
    reading_late.start({.target = "/large"});
    // Reads the head and leaves the body, so the answer is under way but not finished.
    ASSERT_TRUE(reading_late.socket().read_head());

    EXPECT_EQ(send_request(port(), {.target = "/large"}).status, 503);
    EXPECT_EQ(post("small").status, 200);

    EXPECT_TRUE(reading_late.socket().read(large_size));
    // Reading the body gives its share back, so the same request that was refused before now
    // succeeds.
    EXPECT_EQ(reading_late.send({.target = "/large"}).status, 200);
}

TEST_F(Http1, StoppingAnswersParkedRequestsAndFreesThePort) {
    // With a grace of an hour, the test could not finish if stopping waited for parked requests
    // instead of ending them.
    start({.stop_grace = 1h});
    TestClient idle(port());
    idle.send({.target = "/echo"});
    std::list<TestClient> waiting;
    for (int count = 0; count < 20; ++count) {
        waiting.emplace_back(port()).start({.target = "/park"});
        ASSERT_TRUE(arrives(parked));
    }
    const auto address = fmt::format("127.0.0.1:{}", port());
    // The port is still held by the running server. After stop(), listening on the same address
    // has to succeed at once.
    EXPECT_EQ(error_of(HttpServer::listen(address, {})), "Address already in use");

    server->stop();
    for (auto& client : waiting) EXPECT_EQ(client.read_response().body, "released");
    EXPECT_TRUE(idle.socket().wait_until_closed());
    EXPECT_TRUE(HttpServer::listen(address, {}));
}

TEST_F(Http1, StoppingLetsARunningHandlerAnswerWithinTheGrace) {
    start({.stop_grace = 1h});
    TestClient client(port());
    client.start({.target = "/deaf"});
    ASSERT_TRUE(arrives(parked));

    // stop() waits for the running handler, which needs this thread to release it, so it has to
    // run on another.
    std::jthread stopping([this] { server->stop(); });
    std::this_thread::sleep_for(short_limit);
    deaf_may_answer.release();
    const auto response = client.read_response();
    EXPECT_EQ(response.body, "late");
    // A server that is stopping takes no further request on this connection, and says so in its
    // last answer.
    EXPECT_EQ(response.header("connection"), "close");
}

TEST_F(Http1, AHandlerMayOutliveTheServer) {
    start({.stop_grace = short_limit});
    TestClient client(port());
    client.start({.target = "/deaf"});
    ASSERT_TRUE(arrives(parked));

    // The handler does not heed the stop, so the server is destroyed after the short grace while
    // the handler still waits. Its client gets no response.
    server.reset();
    EXPECT_EQ(client.read_response().status, 0);
    // Lets the handler finish when its server is gone; whatever it still uses must not have been
    // destroyed with the server.
    deaf_may_answer.release();
}

}  // namespace
}  // namespace quenro
