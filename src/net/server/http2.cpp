#include "net/server/http2.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nghttp2/nghttp2.h>

#include "net/server/http2_stream.h"

namespace quenro {
namespace {

constexpr uint32_t stream_limit = 128;
constexpr size_t frame_head_size = 9;
// The protocol's own windows of 64 KiB would make uploads crawl.
constexpr int32_t receive_window = ServerOptions::mebibyte;
// What a client that was sent away for flooding may still send before its connection is closed.
constexpr size_t flood_linger_size = 64 * ServerOptions::kibibyte;
// How much goes out before the client is listened to again.
constexpr size_t output_turn_size = 64 * ServerOptions::kibibyte;

std::string_view text_of(const uint8_t* bytes, size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

bool ends_stream(const nghttp2_frame& frame) {
    return (frame.hd.type == NGHTTP2_HEADERS || frame.hd.type == NGHTTP2_DATA) &&
           (frame.hd.flags & NGHTTP2_FLAG_END_STREAM) != 0;
}

// Frames that ask for nothing, unless a client floods us with them: they count for that.
bool is_needless(const nghttp2_frame_hd& head) {
    const bool carries_nothing =
        head.type == NGHTTP2_DATA && head.length == 0 && (head.flags & NGHTTP2_FLAG_END_STREAM) == 0;
    return carries_nothing || head.type == NGHTTP2_WINDOW_UPDATE || head.type == NGHTTP2_PRIORITY;
}

// A client whose heads keep being refused is sent away, since each costs us more than it costs the client. But a proxy
// carries many people, and one of them may try what is refused again and again: refusals count only against the
// requests that the same connection has had taken lately, each tally losing half its weight every `half_life`.
// Frames that ask for nothing but an answer, such as PING and SETTINGS, are counted the same way, and so are those that
// ask for nothing at all: WINDOW_UPDATE, PRIORITY and DATA frames that carry nothing and end nothing.
class CostTally {
public:
    // Of refusals, before any count against the connection: 16 in a quick row, which lose a little weight meanwhile.
    static constexpr double least_refusals = 15.5;
    // Of frames that cost us a reply: a browser sends a few, a proxy a few more as it keeps a quiet connection alive.
    static constexpr double least_chatter = 31.5;
    // Of frames that nobody needs: a browser sends a few PRIORITY frames as it opens a connection, and WINDOW_UPDATE
    // frames as it reads, which the DATA frames that we send count against.
    static constexpr double least_needless = 127.5;
    static constexpr double outnumbering = 4;  // Times the requests taken.
    static constexpr std::chrono::seconds half_life{10};

    explicit CostTally(double least_count) : least_count(least_count) {}

    void costly() { add(costly_); }
    void taken() { add(taken_); }
    // Once the connection has been asked to go, as many again end it.
    bool far_outnumber(bool after_goodbye) const {
        const double least = after_goodbye ? 2 * least_count : least_count;
        return costly_ >= least && costly_ > outnumbering * taken_;
    }

private:
    void add(double& count) {
        const auto now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - since_).count();
        const double kept = std::exp2(-elapsed / std::chrono::duration<double>(half_life).count());
        costly_ *= kept;
        taken_ *= kept;
        since_ = now;
        count += 1;
    }

    double least_count;
    double costly_ = 0;
    double taken_ = 0;
    Instant since_ = Clock::now();
};

// A field costs its length and this much more, as the protocol counts the size of a head.
constexpr size_t field_overhead = 32;

// What goes out in one turn: the frames that nghttp2 wrote, and among them the files that DATA frames carry. A body of
// text is copied in once; a file is sent from the file.
struct Output {
    struct File {
        size_t after = 0;  // How much of `frames` goes before it.
        BodyPiece piece;
    };

    std::string frames;
    std::vector<File> files;
    size_t size = 0;
};

class Session {
public:
    explicit Session(Connection& connection);

    Task<> serve();
    // Whether the client was sent away for what it cost.
    bool flooded() const { return flooded_; }

private:
    Task<bool> wait_for_news();
    Task<bool> send(const Output& output);
    void advance_streams();
    std::optional<nghttp2_error_code> take_input();
    void count_refusal();
    int end_for_flooding();
    void go_away(nghttp2_error_code reason);
    Task<> say_goodbye(nghttp2_error_code reason);
    bool produce_output(Output& output);
    Instant deadline() const;
    Http2Stream* find(int32_t id);

    static int on_begin_frame(nghttp2_session* session, const nghttp2_frame_hd* head, void* self);
    static int on_begin_headers(nghttp2_session*, const nghttp2_frame* frame, void* self);
    static int on_header(nghttp2_session*, const nghttp2_frame* frame, const uint8_t* name, size_t name_size,
                         const uint8_t* value, size_t value_size, uint8_t flags, void* self);
    static int on_data(nghttp2_session*, uint8_t flags, int32_t id, const uint8_t* bytes, size_t size, void* self);
    static int on_frame_received(nghttp2_session*, const nghttp2_frame* frame, void* self);
    static int on_stream_closed(nghttp2_session*, int32_t id, uint32_t error, void* self);
    static int on_send_data(nghttp2_session*, nghttp2_frame* frame, const uint8_t* frame_head, size_t length,
                            nghttp2_data_source* source, void* self);

    Connection& connection_;
    std::unique_ptr<nghttp2_session, decltype(&nghttp2_session_del)> session_{nullptr, nghttp2_session_del};
    std::map<int32_t, Http2Stream> streams_;
    Output* output_ = nullptr;  // While nghttp2 writes frames.
    Instant idle_since_ = Clock::now();
    // From the first frame of a burst of output until the output has all gone out.
    std::optional<Pace> output_pace_;
    int32_t last_request_id_ = 0;
    CostTally refusals_{CostTally::least_refusals};
    CostTally chatter_{CostTally::least_chatter};
    CostTally needless_{CostTally::least_needless};
    size_t block_size_ = 0;  // Of the head being decoded, as the protocol counts it.
    bool said_goodbye_ = false;
    bool broke_protocol_ = false;
    bool flooded_ = false;
};

Session::Session(Connection& connection) : connection_(connection) {
    nghttp2_session_callbacks* callbacks = nullptr;
    if (nghttp2_session_callbacks_new(&callbacks) != 0) throw std::bad_alloc();
    nghttp2_session_callbacks_set_on_begin_frame_callback(callbacks, on_begin_frame);
    nghttp2_session_callbacks_set_on_begin_headers_callback(callbacks, on_begin_headers);
    nghttp2_session_callbacks_set_on_header_callback(callbacks, on_header);
    nghttp2_session_callbacks_set_on_data_chunk_recv_callback(callbacks, on_data);
    nghttp2_session_callbacks_set_on_frame_recv_callback(callbacks, on_frame_received);
    nghttp2_session_callbacks_set_on_stream_close_callback(callbacks, on_stream_closed);
    nghttp2_session_callbacks_set_send_data_callback(callbacks, on_send_data);

    nghttp2_session* session = nullptr;
    const int error = nghttp2_session_server_new(&session, callbacks, this);
    nghttp2_session_callbacks_del(callbacks);
    if (error != 0) throw std::bad_alloc();
    session_.reset(session);

    const std::array<nghttp2_settings_entry, 3> settings{{
        {NGHTTP2_SETTINGS_MAX_CONCURRENT_STREAMS, stream_limit},
        {NGHTTP2_SETTINGS_INITIAL_WINDOW_SIZE, receive_window},
        {NGHTTP2_SETTINGS_MAX_HEADER_LIST_SIZE, static_cast<uint32_t>(connection.server().options.head_limit)},
    }};
    nghttp2_submit_settings(session, NGHTTP2_FLAG_NONE, settings.data(), settings.size());
    nghttp2_session_set_local_window_size(session, NGHTTP2_FLAG_NONE, 0, receive_window);
}

Task<> Session::serve() {
    while (true) {
        if (const auto fault = take_input()) co_return co_await say_goodbye(*fault);
        advance_streams();
        Output output;
        if (!produce_output(output)) break;
        if (output.size == 0) output_pace_.reset();
        if (!co_await (output.size == 0 ? wait_for_news() : send(output))) break;
    }
}

// nghttp2 ends a session that floods it without a word, so the client would not know why.
Task<> Session::say_goodbye(nghttp2_error_code reason) {
    if (!said_goodbye_) {
        said_goodbye_ = true;
        nghttp2_session_terminate_session(session_.get(), reason);
    }
    Output output;
    if (produce_output(output) && output.size > 0) co_await send(output);
}

// Each is false when the connection is at its end.
Task<bool> Session::wait_for_news() {
    if (nghttp2_session_want_read(session_.get()) == 0) co_return false;
    co_return co_await connection_.receive(deadline()) != Arrival::Closed;
}

// The client must read all of a burst of output at one pace, however many turns it takes, so it may pause in any of
// them for as long as the pace allows.
Task<bool> Session::send(const Output& output) {
    if (!output_pace_) output_pace_.emplace(connection_.server().options, Clock::now());
    auto& pace = *output_pace_;
    const std::string_view frames = output.frames;
    size_t sent = 0;
    for (const auto& file : output.files) {
        const auto& range = std::get<FileRange>(file.piece.bytes);
        if (!co_await connection_.send(pace, frames.substr(sent, file.after - sent), range)) co_return false;
        sent = file.after;
    }
    if (sent < frames.size() && !co_await connection_.send(pace, frames.substr(sent))) co_return false;
    if (output.size < output_turn_size) co_return true;
    // A long download must hold up neither other connections nor the client's next requests.
    co_return co_await connection_.wait_until_writable(pace) &&
        connection_.receive_without_waiting() != Arrival::Closed;
}

void Session::advance_streams() {
    bool has_request = false;
    auto waits = WaitKind::Head;
    for (auto& [id, stream] : streams_) {
        stream.advance();
        has_request = has_request || stream.has_whole_request();
        if (stream.is_receiving_body()) waits = WaitKind::Body;
    }
    if (has_request) {
        connection_.have_request();
    } else {
        connection_.wait_for_request(waits);
    }

    const bool has_idled = streams_.empty() && Clock::now() >= deadline();
    if (has_idled || connection_.is_stopping()) go_away(NGHTTP2_NO_ERROR);
}

// The streams that have begun are finished; later ones are left for another connection.
void Session::go_away(nghttp2_error_code reason) {
    if (std::exchange(said_goodbye_, true)) return;
    const auto last_taken = nghttp2_session_get_last_proc_stream_id(session_.get());
    nghttp2_submit_goaway(session_.get(), NGHTTP2_FLAG_NONE, last_taken, reason, nullptr, 0);
}

// What the client did, when it is beyond talking to. For lesser faults nghttp2 queues the fitting frames.
std::optional<nghttp2_error_code> Session::take_input() {
    const auto input = connection_.input();
    const auto used =
        nghttp2_session_mem_recv(session_.get(), reinterpret_cast<const uint8_t*>(input.data()), input.size());
    connection_.consume(input.size());
    if (used >= 0) return std::nullopt;
    flooded_ = flooded_ || used == NGHTTP2_ERR_FLOODED || used == NGHTTP2_ERR_TOO_MANY_CONTINUATIONS;
    return flooded_ ? NGHTTP2_ENHANCE_YOUR_CALM : NGHTTP2_PROTOCOL_ERROR;
}

void Session::count_refusal() {
    refusals_.costly();
    if (!refusals_.far_outnumber(said_goodbye_)) return;
    if (said_goodbye_) {
        nghttp2_session_terminate_session(session_.get(), NGHTTP2_ENHANCE_YOUR_CALM);
    } else {
        go_away(NGHTTP2_ENHANCE_YOUR_CALM);
    }
}

// Tells the client why, and stops reading what it has sent: the rest would only cost more.
int Session::end_for_flooding() {
    said_goodbye_ = true;
    flooded_ = true;
    nghttp2_session_terminate_session(session_.get(), NGHTTP2_ENHANCE_YOUR_CALM);
    return NGHTTP2_ERR_CALLBACK_FAILURE;
}

bool Session::produce_output(Output& output) {
    output_ = &output;
    ssize_t size = 1;
    while (output.size < output_turn_size && size > 0) {
        const uint8_t* bytes = nullptr;
        size = nghttp2_session_mem_send(session_.get(), &bytes);
        if (size > 0) {
            output.frames += text_of(bytes, static_cast<size_t>(size));
            output.size += static_cast<size_t>(size);
        }
    }
    output_ = nullptr;
    return size >= 0;
}

Instant Session::deadline() const {
    if (streams_.empty()) return idle_since_ + connection_.server().options.idle_limit;

    Instant earliest = no_deadline;
    for (const auto& [id, stream] : streams_) earliest = std::min(earliest, stream.deadline());
    return earliest;
}

Http2Stream* Session::find(int32_t id) {
    const auto found = streams_.find(id);
    return found == streams_.end() ? nullptr : &found->second;
}

// A new request's stream id must be above those of all earlier ones; only a stream that is still open to the client
// takes another HEADERS frame, its trailer. nghttp2 ignores a request on a stream that it has forgotten.
int Session::on_begin_frame(nghttp2_session* session, const nghttp2_frame_hd* head, void* self) {
    auto& owner = *static_cast<Session*>(self);
    const auto id = head->stream_id;
    const bool asks_reply =
        (head->type == NGHTTP2_PING || head->type == NGHTTP2_SETTINGS) && (head->flags & NGHTTP2_FLAG_ACK) == 0;
    if (asks_reply) {
        owner.chatter_.costly();
        if (owner.chatter_.far_outnumber(false)) return owner.end_for_flooding();
    }
    if (is_needless(*head)) {
        owner.needless_.costly();
        if (owner.needless_.far_outnumber(false)) return owner.end_for_flooding();
    }
    if (head->type != NGHTTP2_HEADERS || owner.broke_protocol_) return 0;
    if (id > owner.last_request_id_) {
        owner.last_request_id_ = id;
        // nghttp2 still reads the heads of requests that come after a goodbye, only to ignore them.
        if (owner.said_goodbye_) owner.count_refusal();
    } else if (nghttp2_session_get_stream_remote_close(session, id) != 0) {
        owner.broke_protocol_ = true;
        nghttp2_session_terminate_session(session, NGHTTP2_PROTOCOL_ERROR);
    }
    return 0;
}

int Session::on_begin_headers(nghttp2_session* session, const nghttp2_frame* frame, void* self) {
    auto& owner = *static_cast<Session*>(self);
    const auto id = frame->hd.stream_id;
    owner.block_size_ = 0;
    if (frame->headers.cat == NGHTTP2_HCAT_REQUEST && !owner.broke_protocol_) {
        owner.streams_.try_emplace(id, owner.connection_, *session, id);
    }
    return 0;
}

// nghttp2 checks every field that it decodes, which costs as much as the field is long, and a short reference to a
// long field in its table can be sent thousands of times in one frame. A head that decodes beyond the size that we
// announced is no request that anyone sends for a user, so it ends the connection.
int Session::on_header(nghttp2_session*, const nghttp2_frame* frame, const uint8_t* name, size_t name_size,
                       const uint8_t* value, size_t value_size, uint8_t /*flags*/, void* self) {
    auto& owner = *static_cast<Session*>(self);
    owner.block_size_ += name_size + value_size + field_overhead;
    if (owner.block_size_ > owner.connection_.server().options.head_limit) return owner.end_for_flooding();
    auto* stream = owner.find(frame->hd.stream_id);
    if (!stream) return 0;
    const bool was_refused = stream->was_refused();
    stream->take_field(text_of(name, name_size), text_of(value, value_size));
    if (!was_refused && stream->was_refused()) owner.count_refusal();
    return 0;
}

int Session::on_data(nghttp2_session*, uint8_t /*flags*/, int32_t id, const uint8_t* bytes, size_t size, void* self) {
    if (auto* stream = static_cast<Session*>(self)->find(id)) stream->take_body(text_of(bytes, size));
    return 0;
}

int Session::on_frame_received(nghttp2_session*, const nghttp2_frame* frame, void* self) {
    auto& owner = *static_cast<Session*>(self);
    auto* stream = owner.find(frame->hd.stream_id);
    if (stream && frame->hd.type == NGHTTP2_HEADERS && !stream->was_refused()) {
        if (stream->end_head()) {
            owner.refusals_.taken();
            owner.chatter_.taken();
            owner.needless_.taken();
        } else if (stream->was_refused()) {
            owner.count_refusal();
        }
    }
    if (stream && ends_stream(*frame)) stream->end_request();
    return 0;
}

int Session::on_stream_closed(nghttp2_session*, int32_t id, uint32_t /*error*/, void* self) {
    auto& owner = *static_cast<Session*>(self);
    owner.streams_.erase(id);
    owner.idle_since_ = Clock::now();
    return 0;
}

// Writes a DATA frame of the stream's body into the output, to be sent with it.
int Session::on_send_data(nghttp2_session*, nghttp2_frame* frame, const uint8_t* frame_head, size_t length,
                          nghttp2_data_source* source, void* self) {
    auto& owner = *static_cast<Session*>(self);
    // The client opens its window again for what it reads.
    owner.needless_.taken();
    auto& output = *owner.output_;
    const size_t padding = frame->data.padlen;
    output.frames += text_of(frame_head, frame_head_size);
    if (padding > 0) output.frames += static_cast<char>(padding - 1);

    auto piece = static_cast<Http2Stream*>(source->ptr)->take_body_piece(length);
    if (const auto* text = std::get_if<std::string_view>(&piece.bytes)) {
        output.frames += *text;
    } else {
        output.files.push_back({.after = output.frames.size(), .piece = std::move(piece)});
    }
    if (padding > 1) output.frames.append(padding - 1, '\0');
    output.size += frame_head_size + length + padding;
    return 0;
}

}  // namespace

// A client that was sent away for flooding may go on sending as fast as it can, and reading all that would cost as
// much as its floods did: it is given a little time to see the goodbye, but not all of that.
Task<> serve_http2(Connection& connection) {
    Session session(connection);
    co_await session.serve();
    co_await connection.linger(session.flooded() ? flood_linger_size : std::numeric_limits<size_t>::max());
}

}  // namespace quenro
