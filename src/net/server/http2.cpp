#include "net/server/http2.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <new>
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
// How much goes out before the client is listened to again.
constexpr size_t output_turn_size = 64 * ServerOptions::kibibyte;

std::string_view text_of(const uint8_t* bytes, size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

bool ends_stream(const nghttp2_frame& frame) {
    return (frame.hd.type == NGHTTP2_HEADERS || frame.hd.type == NGHTTP2_DATA) &&
           (frame.hd.flags & NGHTTP2_FLAG_END_STREAM) != 0;
}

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

private:
    Task<bool> wait_for_news();
    Task<bool> send(const Output& output);
    void advance_streams();
    bool take_input();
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
    int32_t last_request_id_ = 0;
    bool said_goodbye_ = false;
    bool broke_protocol_ = false;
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

    const std::array<nghttp2_settings_entry, 2> settings{{
        {NGHTTP2_SETTINGS_MAX_CONCURRENT_STREAMS, stream_limit},
        {NGHTTP2_SETTINGS_INITIAL_WINDOW_SIZE, receive_window},
    }};
    nghttp2_submit_settings(session, NGHTTP2_FLAG_NONE, settings.data(), settings.size());
    nghttp2_session_set_local_window_size(session, NGHTTP2_FLAG_NONE, 0, receive_window);
}

Task<> Session::serve() {
    while (take_input()) {
        advance_streams();
        Output output;
        if (!produce_output(output)) break;
        if (!co_await (output.size == 0 ? wait_for_news() : send(output))) break;
    }
}

// Each is false when the connection is at its end.
Task<bool> Session::wait_for_news() {
    if (nghttp2_session_want_read(session_.get()) == 0) co_return false;
    co_return co_await connection_.receive(deadline()) != Arrival::Closed;
}

Task<bool> Session::send(const Output& output) {
    const std::string_view frames = output.frames;
    size_t sent = 0;
    for (const auto& file : output.files) {
        const auto& range = std::get<FileRange>(file.piece.bytes);
        if (!co_await connection_.send(frames.substr(sent, file.after - sent), range)) co_return false;
        sent = file.after;
    }
    if (sent < frames.size() && !co_await connection_.send(frames.substr(sent))) co_return false;
    if (output.size < output_turn_size) co_return true;
    // A long download must hold up neither other connections nor the client's next requests.
    co_return co_await connection_.wait_until_writable() && connection_.receive_without_waiting() != Arrival::Closed;
}

void Session::advance_streams() {
    bool has_request = false;
    for (auto& [id, stream] : streams_) {
        stream.advance();
        has_request = has_request || stream.has_whole_request();
    }
    if (has_request) {
        connection_.have_request();
    } else {
        connection_.wait_for_request();
    }

    const bool has_idled = streams_.empty() && Clock::now() >= deadline();
    if (!said_goodbye_ && (has_idled || connection_.is_stopping())) {
        said_goodbye_ = true;
        const auto last_taken = nghttp2_session_get_last_proc_stream_id(session_.get());
        nghttp2_submit_goaway(session_.get(), NGHTTP2_FLAG_NONE, last_taken, NGHTTP2_NO_ERROR, nullptr, 0);
    }
}

// False when the client is beyond talking to. For lesser faults nghttp2 queues the fitting frames.
bool Session::take_input() {
    const auto input = connection_.input();
    const auto used =
        nghttp2_session_mem_recv(session_.get(), reinterpret_cast<const uint8_t*>(input.data()), input.size());
    connection_.consume(input.size());
    return used >= 0;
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
    if (head->type != NGHTTP2_HEADERS || owner.broke_protocol_) return 0;
    if (id > owner.last_request_id_) {
        owner.last_request_id_ = id;
    } else if (nghttp2_session_get_stream_remote_close(session, id) != 0) {
        owner.broke_protocol_ = true;
        nghttp2_session_terminate_session(session, NGHTTP2_PROTOCOL_ERROR);
    }
    return 0;
}

int Session::on_begin_headers(nghttp2_session* session, const nghttp2_frame* frame, void* self) {
    auto& owner = *static_cast<Session*>(self);
    const auto id = frame->hd.stream_id;
    if (frame->headers.cat == NGHTTP2_HCAT_REQUEST && !owner.broke_protocol_) {
        owner.streams_.try_emplace(id, owner.connection_, *session, id);
    }
    return 0;
}

int Session::on_header(nghttp2_session*, const nghttp2_frame* frame, const uint8_t* name, size_t name_size,
                       const uint8_t* value, size_t value_size, uint8_t /*flags*/, void* self) {
    auto* stream = static_cast<Session*>(self)->find(frame->hd.stream_id);
    if (stream) stream->take_field(text_of(name, name_size), text_of(value, value_size));
    return 0;
}

int Session::on_data(nghttp2_session*, uint8_t /*flags*/, int32_t id, const uint8_t* bytes, size_t size, void* self) {
    if (auto* stream = static_cast<Session*>(self)->find(id)) stream->take_body(text_of(bytes, size));
    return 0;
}

int Session::on_frame_received(nghttp2_session*, const nghttp2_frame* frame, void* self) {
    auto* stream = static_cast<Session*>(self)->find(frame->hd.stream_id);
    if (stream && frame->hd.type == NGHTTP2_HEADERS) stream->end_head();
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
    auto& output = *static_cast<Session*>(self)->output_;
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

Task<> serve_http2(Connection& connection) {
    co_await Session(connection).serve();
    co_await connection.linger();
}

}  // namespace quenro
