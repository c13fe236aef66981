#include "net/server/http2.h"

#include <filesystem>
#include <map>
#include <ranges>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <nghttp2/nghttp2.h>

#include "server_fixture.h"
#include "support/test_client.h"

namespace quenro {
namespace {

// Speaks HTTP/2 over a blocking socket, one frame at a time.
class Http2Client {
public:
    struct Stream {
        TestResponse response;
        std::optional<uint32_t> closed_with;
        std::string unsent;
        bool stalls = false;
        bool ends = true;  // Once what is unsent has gone.
    };

    // Unless `window` says otherwise, the client takes no more than the protocol's 64 KiB of an answer unread.
    explicit Http2Client(uint16_t port, int32_t window = 0) : socket(TestSocket::connect(port)) {
        nghttp2_session_callbacks* callbacks = nullptr;
        nghttp2_session_callbacks_new(&callbacks);
        nghttp2_session_callbacks_set_on_header_callback(callbacks, on_header);
        nghttp2_session_callbacks_set_on_data_chunk_recv_callback(callbacks, on_data);
        nghttp2_session_callbacks_set_on_stream_close_callback(callbacks, on_close);
        nghttp2_session_callbacks_set_on_frame_recv_callback(callbacks, on_frame);
        nghttp2_option* options = nullptr;
        nghttp2_option_new(&options);
        nghttp2_option_set_max_send_header_block_length(options, ServerOptions::mebibyte);
        nghttp2_session_client_new2(&session_, callbacks, this, options);
        nghttp2_option_del(options);
        nghttp2_session_callbacks_del(callbacks);
        const nghttp2_settings_entry wide{NGHTTP2_SETTINGS_INITIAL_WINDOW_SIZE, static_cast<uint32_t>(window)};
        nghttp2_submit_settings(session_, NGHTTP2_FLAG_NONE, &wide, window > 0 ? 1 : 0);
        if (window > 0) nghttp2_session_set_local_window_size(session_, NGHTTP2_FLAG_NONE, 0, window);
    }
    ~Http2Client() { nghttp2_session_del(session_); }

    // A request that announces a length but has no body stalls.
    int32_t start(const TestRequest& request) {
        Headers fields{{":method", request.method}, {":scheme", "http"}, {":authority", "shop.example"}};
        fields.add(":path", request.target);
        for (const auto& [name, value] : request.headers) fields.add(name, value);
        std::vector<nghttp2_nv> views;
        for (const auto& [name, value] : fields)
            views.push_back({bytes(name), bytes(value), name.size(), value.size(), 0});

        const nghttp2_data_provider body{.read_callback = read_body};
        const auto id = nghttp2_submit_request(session_, nullptr, views.data(), views.size(), &body, nullptr);
        streams_[id] = {.unsent = request.body, .stalls = request.body.empty() && fields.contains("content-length")};
        flush();
        return id;
    }

    const Stream& finish(int32_t id) {
        while (!streams_[id].closed_with && receive_frame()) flush();
        return streams_[id];
    }

    TestResponse send(const TestRequest& request) { return finish(start(request)).response; }

    // Sends the body of a stream that stalls, or a part of it, after which it stalls again.
    void resume(int32_t id, std::string body, bool ends = true) {
        streams_[id].unsent = std::move(body);
        streams_[id].stalls = false;
        streams_[id].ends = ends;
        nghttp2_session_resume_data(session_, id);
        flush();
    }

    // The error code and last stream of the GOAWAY that came, if one did.
    std::optional<std::pair<uint32_t, int32_t>> goaway;

    void cancel(int32_t id) {
        nghttp2_submit_rst_stream(session_, NGHTTP2_FLAG_NONE, id, NGHTTP2_CANCEL);
        flush();
    }

    TestSocket socket;

private:
    static uint8_t* bytes(const std::string& text) {
        return reinterpret_cast<uint8_t*>(const_cast<char*>(text.data()));
    }
    static std::string text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }
    static Stream& stream(void* self, int32_t id) { return static_cast<Http2Client*>(self)->streams_[id]; }

    void flush() {
        const uint8_t* data = nullptr;
        for (ssize_t size = 0; (size = nghttp2_session_mem_send(session_, &data)) > 0;) socket.write(text(data, size));
    }

    bool receive_frame() {
        constexpr size_t frame_head_size = 9;
        const auto head = socket.read(frame_head_size);
        if (!head) return false;
        const auto* length = bytes(*head);
        const auto frame = *head + socket.read(length[0] << 16 | length[1] << 8 | length[2]).value_or("");
        return nghttp2_session_mem_recv(session_, bytes(frame), frame.size()) > 0;
    }

    static ssize_t read_body(nghttp2_session*, int32_t id, uint8_t* buffer, size_t capacity, uint32_t* flags,
                             nghttp2_data_source*, void* self) {
        if (stream(self, id).stalls) return NGHTTP2_ERR_DEFERRED;
        auto& unsent = stream(self, id).unsent;
        const auto count = unsent.copy(reinterpret_cast<char*>(buffer), capacity);
        if (unsent.erase(0, count).empty()) {
            if (stream(self, id).ends) *flags |= NGHTTP2_DATA_FLAG_EOF;
            stream(self, id).stalls = !stream(self, id).ends;
        }
        return static_cast<ssize_t>(count);
    }

    static int on_header(nghttp2_session*, const nghttp2_frame* frame, const uint8_t* name, size_t name_size,
                         const uint8_t* value, size_t value_size, uint8_t, void* self) {
        auto& response = stream(self, frame->hd.stream_id).response;
        if (text(name, name_size) == ":status") response.status = std::stoi(text(value, value_size));
        response.headers.add(text(name, name_size), text(value, value_size));
        return 0;
    }

    static int on_data(nghttp2_session*, uint8_t, int32_t id, const uint8_t* data, size_t size, void* self) {
        stream(self, id).response.body += text(data, size);
        return 0;
    }

    static int on_frame(nghttp2_session*, const nghttp2_frame* frame, void* self) {
        auto& goaway = static_cast<Http2Client*>(self)->goaway;
        if (frame->hd.type == NGHTTP2_GOAWAY && !goaway) {
            goaway = {frame->goaway.error_code, frame->goaway.last_stream_id};
        }
        return 0;
    }

    static int on_close(nghttp2_session*, int32_t id, uint32_t error, void* self) {
        stream(self, id).closed_with = error;
        return 0;
    }

    nghttp2_session* session_ = nullptr;
    std::map<int32_t, Stream> streams_;
};

// One frame as it goes on the wire.
std::string raw_frame(uint8_t type, uint8_t flags, uint32_t stream, std::string_view payload) {
    std::string frame;
    for (const unsigned shift : {16U, 8U, 0U}) frame += static_cast<char>(payload.size() >> shift);
    frame += static_cast<char>(type);
    frame += static_cast<char>(flags);
    for (const unsigned shift : {24U, 16U, 8U, 0U}) frame += static_cast<char>(stream >> shift);
    return frame + std::string(payload);
}

// A whole GET of /echo, its fields in HPACK's plainest form: indexed, or a literal of an indexed name.
std::string raw_get(uint32_t stream) {
    const std::string fields = "\x82\x86\x04\x05/echo\x01\x0cshop.example";
    return raw_frame(NGHTTP2_HEADERS, NGHTTP2_FLAG_END_HEADERS | NGHTTP2_FLAG_END_STREAM, stream, fields);
}

uint32_t big_endian(std::string_view bytes) {
    uint32_t number = 0;
    for (const char byte : bytes) number = number << 8U | static_cast<uint8_t>(byte);
    return number;
}

struct RawFrame {
    uint8_t type = 0;
    uint32_t stream = 0;
    std::string payload;
};

std::optional<RawFrame> read_frame(TestSocket& socket) {
    const auto head = socket.read(9);
    if (!head) return std::nullopt;
    return RawFrame{.type = static_cast<uint8_t>((*head)[3]),
                    .stream = big_endian(head->substr(5)) & 0x7FFF'FFFFU,
                    .payload = socket.read(big_endian(head->substr(0, 3))).value_or("")};
}

// Reads frames up to the GOAWAY that ends the connection, and gives its error code; nothing without one. Notes the
// streams that were answered before it.
std::optional<uint32_t> goaway_error(TestSocket& socket, std::vector<uint32_t>& answered_streams) {
    while (const auto frame = read_frame(socket)) {
        if (frame->type == NGHTTP2_HEADERS) answered_streams.push_back(frame->stream);
        if (frame->type == NGHTTP2_GOAWAY && frame->payload.size() >= 8) return big_endian(frame->payload.substr(4, 4));
    }
    return std::nullopt;
}

// A field's length in HPACK, after the first byte's `flags`, which leave it seven bits.
std::string hpack_length(size_t length, uint8_t flags = 0) {
    if (length < 127) return std::string(1, static_cast<char>(flags | length));
    std::string bytes(1, static_cast<char>(flags | 127U));
    for (length -= 127; length >= 128; length >>= 7U) bytes += static_cast<char>(0x80U | (length & 0x7FU));
    return bytes + static_cast<char>(length);
}

using Http2 = ServerTest;

TEST_F(Http2, HandlersSeeTheSameRequestAsOverHttp1) {
    start();
    Http2Client client(port());
    const auto body = patterned_bytes(3 * ServerOptions::mebibyte);
    const auto response = client.send({
        .method = "POST",
        .target = "/echo?a=1",
        .headers = {{"cookie", "a=1"}, {"cookie", "b=2"}, {"host", "Shop.example"}, {"expect", "100-continue"}},
        .body = body,
    });
    EXPECT_THAT(response.headers.get_all(":status"), testing::ElementsAre("100", "200"));
    EXPECT_EQ(response.header("x-target"), "POST /echo a=1");
    EXPECT_EQ(response.header("x-host"), "shop.example");
    EXPECT_EQ(response.header("x-cookie"), "a=1; b=2");
    EXPECT_TRUE(response.body == body);

    // A proxy in front might go by the other.
    EXPECT_EQ(client.send({.target = "/echo", .headers = {{"host", "other.example"}}}).status, 400);
}

TEST_F(Http2, ServesFiles) {
    start();
    const auto film = patterned_bytes(ServerOptions::mebibyte);
    put_file("film.mp4", film);
    Http2Client client(port());

    EXPECT_TRUE(client.send({.target = "/film.mp4"}).body == film);
    EXPECT_TRUE(client.send({.target = "/film.mp4", .headers = {{"range", "bytes=70000-"}}}).body ==
                film.substr(70000));

    const auto& head = client.finish(client.start({.method = "HEAD", .target = "/film.mp4"}));
    EXPECT_EQ(head.closed_with, NGHTTP2_NO_ERROR);
    EXPECT_EQ(head.response.header("content-length"), "1048576");
}

TEST_F(Http2, TroubleOnOneStreamLeavesTheOthersAlone) {
    start({.body_limit = 10, .stall_limit = short_limit * 5});
    Http2Client client(port());
    const auto waiting = client.start({.target = "/park"});
    ASSERT_TRUE(arrives(parked));

    Headers many_fields;
    for (int field = 0; field < 300; ++field) many_fields.add("f" + std::to_string(field), "a");
    EXPECT_EQ(client.send({.headers = many_fields}).status, 431);
    EXPECT_EQ(client.send({.method = "POST", .target = "/echo", .body = std::string(3'000'000, 'a')}).status, 413);
    EXPECT_EQ(client.send({.target = "/throw"}).status, 500);
    const auto stalled = client.start({.method = "POST", .target = "/echo", .headers = {{"content-length", "5"}}});
    EXPECT_EQ(client.finish(stalled).closed_with, NGHTTP2_CANCEL);

    EXPECT_FALSE(released.try_acquire());
    client.cancel(waiting);
    EXPECT_TRUE(arrives(released));
    EXPECT_EQ(client.send({.target = "/echo"}).status, 200);
}

size_t open_file_count() {
    return static_cast<size_t>(std::ranges::distance(std::filesystem::directory_iterator("/proc/self/fd")));
}

// A connection's uploads wait on disk in one file, which it keeps no longer than they need it.
TEST_F(Http2, AConnectionsUploadsShareOneFile) {
    start();
    Http2Client client(port(), 1 << 24);
    EXPECT_EQ(client.send({.target = "/echo"}).status, 200);
    const auto before = open_file_count();

    const auto body = patterned_bytes(300'000);
    const TestRequest upload{
        .method = "POST", .target = "/echo?a", .headers = {{"content-length", std::to_string(body.size())}}};
    std::vector<int32_t> uploads;
    for (int count = 0; count < 4; ++count) {
        uploads.push_back(client.start(upload));
        client.resume(uploads.back(), body.substr(0, 200'000), false);
    }
    std::this_thread::sleep_for(short_limit);
    EXPECT_EQ(open_file_count(), before + 1);
    for (const auto id : uploads) client.resume(id, body.substr(200'000));
    for (const auto id : uploads) EXPECT_TRUE(client.finish(id).response.body == body);
    EXPECT_EQ(open_file_count(), before);
}

TEST_F(Http2, AStreamWhoseBodyLagsIsReset) {
    start({.least_body_rate = 1000, .body_grace = short_limit});
    Http2Client client(port());
    const auto began = Clock::now();
    const auto lagging = client.start({.method = "POST", .target = "/echo", .headers = {{"content-length", "100000"}}});
    EXPECT_EQ(client.finish(lagging).closed_with, NGHTTP2_CANCEL);
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(30));
    EXPECT_EQ(client.send({.method = "POST", .target = "/echo", .body = std::string(100'000, 'a')}).status, 200);
}

TEST_F(Http2, HangingUpAndStoppingEndParkedRequests) {
    start({.stop_grace = std::chrono::hours(1)});
    Http2Client staying(port());
    const auto waiting = staying.start({.target = "/park"});
    ASSERT_TRUE(arrives(parked));
    {
        Http2Client leaving(port());
        leaving.start({.target = "/park"});
        ASSERT_TRUE(arrives(parked));
    }
    EXPECT_TRUE(arrives(released));

    server->stop();
    EXPECT_EQ(staying.finish(waiting).response.body, "released");
}

TEST_F(Http2, ClosesIdleAndSenselessConnections) {
    start({.idle_limit = short_limit * 5});
    Http2Client idle(port());
    EXPECT_EQ(idle.send({.target = "/echo"}).status, 200);
    EXPECT_TRUE(idle.socket.wait_until_closed());

    auto senseless = TestSocket::connect(port());
    senseless.write(std::string(http2_preface) + patterned_bytes(1000));
    EXPECT_TRUE(senseless.wait_until_closed());
}

// A head that decodes beyond the size that the server announced is no request that anyone sends for a user.
TEST_F(Http2, AClientWhoseHeadsCostUsDearIsSentAway) {
    start();
    const auto settings = raw_frame(NGHTTP2_SETTINGS, NGHTTP2_FLAG_NONE, 0, "");
    constexpr size_t frame_size = 16'384;
    // A long field goes into the table once, which it nearly fills, and each frame then refers to it thousands of
    // times, byte by byte.
    const std::string long_field = "\x40" + hpack_length(4) + "bomb" + hpack_length(4000) + std::string(4000, 'b');
    const std::string request = "\x82\x86\x84\x01\x0cshop.example";
    const auto bomb = [&](uint32_t stream, std::string_view first) {
        std::string fields = request + std::string(first);
        fields.resize(frame_size, '\xBE');
        return raw_frame(NGHTTP2_HEADERS, NGHTTP2_FLAG_END_HEADERS | NGHTTP2_FLAG_END_STREAM, stream, fields);
    };

    // The first such head ends the connection, though real requests come before it; none after it is answered.
    auto bomber = TestSocket::connect(port());
    std::string frames = std::string(http2_preface) + settings + raw_get(1) + raw_get(3) + bomb(5, long_field);
    for (uint32_t stream = 7; stream < 100; stream += 2) frames += bomb(stream, "") + raw_get(stream + 100);
    std::jthread sending([&bomber, &frames] { bomber.write(frames); });
    Http2Client honest(port());
    EXPECT_EQ(honest.send({.target = "/echo"}).status, 200);
    std::vector<uint32_t> answered;
    EXPECT_EQ(goaway_error(bomber, answered), NGHTTP2_ENHANCE_YOUR_CALM);
    EXPECT_THAT(answered, testing::Each(testing::Le(3U)));
    EXPECT_TRUE(bomber.wait_until_closed());

    // So does a head that is merely too long.
    Http2Client long_head(port());
    const std::string half_long(35'000, 'a');
    EXPECT_EQ(long_head.send({.headers = {{"a", half_long}, {"b", half_long}}}).status, 0);
    ASSERT_TRUE(long_head.goaway);
    EXPECT_EQ(long_head.goaway->first, NGHTTP2_ENHANCE_YOUR_CALM);

    // nghttp2 itself ends one that sends too many pieces of a head; it is told so too.
    auto flooding = TestSocket::connect(port());
    std::string pieces = std::string(http2_preface) + settings + raw_frame(NGHTTP2_HEADERS, 0, 1, request);
    for (int piece = 0; piece < 20; ++piece) pieces += raw_frame(NGHTTP2_CONTINUATION, 0, 1, "\x82");
    flooding.write(pieces);
    EXPECT_EQ(goaway_error(flooding, answered), NGHTTP2_ENHANCE_YOUR_CALM);
    EXPECT_EQ(honest.send({.target = "/echo"}).status, 200);
}

// Each PING and SETTINGS costs an answer, and a client that reads them would never fill nghttp2's queue of them.
TEST_F(Http2, FramesThatOnlyAskForAnAnswerAreCountedAgainstRequests) {
    start();
    const auto settings = raw_frame(NGHTTP2_SETTINGS, NGHTTP2_FLAG_NONE, 0, "");
    const auto ping = raw_frame(NGHTTP2_PING, NGHTTP2_FLAG_NONE, 0, "12345678");
    for (const auto& flood : {ping, settings}) {
        auto flooding = TestSocket::connect(port());
        std::string frames = std::string(http2_preface) + settings;
        for (int count = 0; count < 200; ++count) frames += flood;
        flooding.write(frames);
        std::vector<uint32_t> answered;
        EXPECT_EQ(goaway_error(flooding, answered), NGHTTP2_ENHANCE_YOUR_CALM);
        EXPECT_TRUE(flooding.wait_until_closed());
    }

    // A proxy that keeps its connection alive with them, beside its requests, is served on.
    auto proxy = TestSocket::connect(port());
    std::string frames = std::string(http2_preface) + settings;
    for (uint32_t stream = 1; stream < 200; stream += 2) frames += ping + raw_get(stream);
    proxy.write(frames);
    std::vector<uint32_t> answered;
    while (const auto frame = read_frame(proxy)) {
        if (frame->type == NGHTTP2_HEADERS) answered.push_back(frame->stream);
        EXPECT_NE(frame->type, NGHTTP2_GOAWAY);
        if (answered.size() == 100) break;
    }
    EXPECT_EQ(answered.size(), 100U);
}

// WINDOW_UPDATE, PRIORITY and empty DATA frames ask for nothing, but reading millions of them costs what the client
// makes us spend; a client that reads its answers sends only a few for each.
TEST_F(Http2, FramesThatAskForNothingAreCountedAgainstWhatIsServed) {
    start();
    const auto settings = raw_frame(NGHTTP2_SETTINGS, NGHTTP2_FLAG_NONE, 0, "");
    const std::string open_upload =
        raw_frame(NGHTTP2_HEADERS, NGHTTP2_FLAG_END_HEADERS, 1, "\x83\x86\x04\x05/echo\x01\x0cshop.example");
    const struct {
        std::string_view name;
        std::string opening;
        std::string frame;
    } floods[] = {
        {"WINDOW_UPDATE", "", raw_frame(NGHTTP2_WINDOW_UPDATE, NGHTTP2_FLAG_NONE, 0, std::string("\0\0\0\1", 4))},
        {"PRIORITY", "", raw_frame(NGHTTP2_PRIORITY, NGHTTP2_FLAG_NONE, 3, std::string("\0\0\0\0\x10", 5))},
        {"empty DATA", open_upload, raw_frame(NGHTTP2_DATA, NGHTTP2_FLAG_NONE, 1, "")},
    };
    for (const auto& flood : floods) {
        auto flooding = TestSocket::connect(port());
        std::string frames = std::string(http2_preface) + settings + flood.opening;
        for (int count = 0; count < 5000; ++count) frames += flood.frame;
        std::jthread sending([&flooding, &frames] { flooding.write(frames); });
        std::vector<uint32_t> answered;
        EXPECT_EQ(goaway_error(flooding, answered), NGHTTP2_ENHANCE_YOUR_CALM) << flood.name;
        EXPECT_TRUE(flooding.wait_until_closed()) << flood.name;
    }

    // A browser opens with a few PRIORITY frames, and opens its window again and again as it reads large answers.
    auto browser = TestSocket::connect(port());
    std::string opening = std::string(http2_preface) + settings;
    for (uint32_t stream = 3; stream < 13; stream += 2) {
        opening += raw_frame(NGHTTP2_PRIORITY, NGHTTP2_FLAG_NONE, stream, std::string("\0\0\0\0\x10", 5));
    }
    browser.write(opening + raw_get(1));
    std::vector<uint32_t> answered;
    while (answered.empty()) {
        const auto frame = read_frame(browser);
        ASSERT_TRUE(frame);
        EXPECT_NE(frame->type, NGHTTP2_GOAWAY);
        if (frame->type == NGHTTP2_HEADERS) answered.push_back(frame->stream);
    }
    Http2Client reader(port());
    for (int round = 0; round < 3; ++round) EXPECT_EQ(reader.send({.target = "/large"}).body.size(), large_size);
    EXPECT_FALSE(reader.goaway);
}

// A proxy carries many people on one connection, and one of them may keep trying what is refused.
TEST_F(Http2, RefusalsEndAConnectionOnlyWhenTheyFarOutnumberItsRequests) {
    start({.body_limit = 1000});
    const TestRequest too_large{
        .method = "POST", .target = "/echo", .headers = {{"content-length", "2000"}}, .body = std::string(2000, 'a')};
    // A field may not end in a space, as x-target would without a query.
    const TestRequest announced{.method = "POST", .target = "/echo?a", .headers = {{"content-length", "5"}}};

    Http2Client proxy(port());
    const auto upload = proxy.start(announced);
    for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(proxy.send(too_large).status, 413) << round;
        ASSERT_EQ(proxy.send({.target = "/echo?a"}).status, 200) << round;
    }
    proxy.resume(upload, "hello");
    EXPECT_EQ(proxy.finish(upload).response.body, "hello");
    EXPECT_FALSE(proxy.goaway);

    // Sent away, but what it began is finished.
    Http2Client refused(port());
    const auto under_way = refused.start(announced);
    for (int round = 0; round < 16; ++round) ASSERT_EQ(refused.send(too_large).status, 413) << round;
    ASSERT_TRUE(refused.goaway);
    EXPECT_EQ(refused.goaway->first, NGHTTP2_ENHANCE_YOUR_CALM);
    EXPECT_GE(refused.goaway->second, under_way);
    refused.resume(under_way, "hello");
    EXPECT_EQ(refused.finish(under_way).response.body, "hello");
    EXPECT_TRUE(refused.socket.wait_until_closed());
}

// Each of its downloads is one output at one pace, however many turns it takes to go out.
TEST_F(Http2, ADownloadMayPauseForTheStallLimit) {
    start({.stall_limit = short_limit * 10, .least_body_rate = 1000, .body_grace = short_limit});
    constexpr int32_t window = 1 << 30;
    Http2Client pausing(port(), window);
    const auto paused = pausing.start({.target = "/large"});
    std::this_thread::sleep_for(short_limit * 5);
    EXPECT_EQ(pausing.finish(paused).response.body.size(), large_size);

    Http2Client gone(port(), window);
    const auto stalled = gone.start({.target = "/large"});
    std::this_thread::sleep_for(short_limit * 15);
    EXPECT_LT(gone.finish(stalled).response.body.size(), large_size);
}

TEST_F(Http2, ARequestOnAnEarlierStreamEndsTheConnection) {
    start();
    const auto settings = raw_frame(NGHTTP2_SETTINGS, NGHTTP2_FLAG_NONE, 0, "");
    // The second comes once the first is answered, and its stream closed.
    for (const auto& [first, second] : {std::pair{5U, 3U}, std::pair{1U, 1U}}) {
        auto socket = TestSocket::connect(port());
        socket.write(std::string(http2_preface) + settings + raw_get(first));
        std::vector<uint32_t> answered;
        auto frame = read_frame(socket);
        while (frame && frame->type != NGHTTP2_HEADERS) frame = read_frame(socket);
        socket.write(raw_get(second));

        EXPECT_EQ(goaway_error(socket, answered), NGHTTP2_PROTOCOL_ERROR) << first << " then " << second;
        EXPECT_THAT(answered, testing::IsEmpty()) << first << " then " << second;
        EXPECT_TRUE(socket.wait_until_closed());
    }

    Http2Client in_order(port());
    EXPECT_EQ(in_order.send({.target = "/echo"}).status, 200);
    EXPECT_EQ(in_order.send({.target = "/echo"}).status, 200);
}

}  // namespace
}  // namespace quenro
