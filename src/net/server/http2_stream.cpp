/*
 * Takes one HTTP/2 request from its first field to the last DATA frame of its answer, with
 * `phase_` deciding which calls still have an effect. The session's callbacks feed fields and body
 * into `incoming_`, and `advance` later dispatches the request, submits the answer or resets the
 * stream. A refusal takes a shorter way: `check` stores a ready answer and jumps to Handling,
 * where `advance` finds it as it would a handler's. Body bytes are counted once when nghttp2 plans
 * a frame and again when that frame is written.
 */
#include "net/server/http2_stream.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/text.h"
#include "net/server/framing.h"

namespace quenro {
namespace {

// Resetting a stream frees its place at once, but its handler runs on. This keeps such handlers from piling up.
constexpr size_t running_handler_limit = 256;

// nghttp2 copies the texts and never writes to them.
nghttp2_nv field_view(std::string_view name, std::string_view value) {
    const auto bytes = [](std::string_view text) { return reinterpret_cast<uint8_t*>(const_cast<char*>(text.data())); };
    return {.name = bytes(name), .value = bytes(value), .namelen = name.size(), .valuelen = value.size()};
}

}  // namespace

Http2Stream::Http2Stream(Connection& connection, nghttp2_session& session, int32_t id)
    : connection_(connection),
      session_(session),
      id_(id),
      deadline_(connection.stall_deadline()),
      incoming_(connection.incoming_request()) {
    incoming_->set_version(HttpVersion::Http2);
}

Http2Stream::~Http2Stream() {
    if (phase_ == Phase::Handling) answer_->hung_up.request_stop();
}

// A trailer's fields arrive in phase Body, so they are dropped here.
void Http2Stream::take_field(std::string_view name, std::string_view value) {
    if (phase_ == Phase::Head) check(add_field(name, value));
}

Result<void, Refusal> Http2Stream::add_field(std::string_view name, std::string_view value) {
    if (name == ":path") return incoming_->set_target(value);
    if (name == ":method") {
        incoming_->request().method = value;
        wants_body_ = value != "HEAD";
    }
    if (name == ":authority" || name == "host") {
        // nghttp2 has made sure that `:authority` comes first. A proxy in front might go by either, so they must agree.
        const auto host = incoming_->request().headers.get("host");
        // Either name is stored as `host`, so a later one is compared with it: `a.example` and
        // `A.Example` agree, `b.example` is refused.
        if (!host) return incoming_->add_header("host", value);
        if (!equal_ignoring_ascii_case(*host, value)) return malformed_request();
        return {};
    }
    if (name.starts_with(':')) return {};
    return incoming_->add_header(name, value);
}

bool Http2Stream::end_head() {
    if (phase_ != Phase::Head) return false;
    // Set before the check, which may move on to Handling; setting it afterwards would undo a
    // refusal.
    phase_ = Phase::Body;
    check(complete_head());
    if (refused_) return false;
    if (phase_ == Phase::Body) deadline_ = incoming_->body_deadline(connection_.stall_deadline());
    return true;
}

Result<void, Refusal> Http2Stream::complete_head() {
    TRY(incoming_->end_head());

    // HTTP/2 may carry each cookie in a field of its own, where HTTP/1.1 has one for all.
    auto& headers = incoming_->request().headers;
    // Fields `a=1` and `b=2` become `a=1; b=2`.
    if (const auto cookies = headers.get_all("cookie"); cookies.size() > 1) headers.set("cookie", join(cookies, "; "));

    if (incoming_->expects_continue()) {
        const auto status = field_view(":status", "100");
        nghttp2_submit_headers(&session_, NGHTTP2_FLAG_NONE, id_, nullptr, &status, 1, nullptr);
    }
    return {};
}

void Http2Stream::take_body(std::string_view piece) {
    if (phase_ != Phase::Body) return;
    check(incoming_->add_body(piece));
    // A refusal has emptied `incoming_`, so the phase must be looked at again. The old deadline
    // then stays.
    if (phase_ == Phase::Body) deadline_ = incoming_->body_deadline(connection_.stall_deadline());
}

void Http2Stream::end_request() {
    if (phase_ != Phase::Body) return;
    phase_ = Phase::Whole;
    check(incoming_->end_body());
}

// The rest of a refused request is discarded until it ends or its deadline passes. Resetting the stream at once would
// be proper, but makes curl drop the refusal.
void Http2Stream::check(Result<void, Refusal> step) {
    if (step) return;
    refused_ = true;
    // The refusal is built from `incoming_`, which may be dropped only afterwards.
    answer_ = std::make_shared<Answer>(Answer{.response = incoming_->refusal_answer(std::move(step).error())});
    incoming_.reset();
    phase_ = Phase::Handling;
}

void Http2Stream::advance() {
    if (phase_ == Phase::Whole) dispatch();
    if (phase_ == Phase::Handling && answer_->response) submit_response();
    // Comes last, since submitting an answer renews the deadline: one that is ready just in time
    // still goes out.
    if (deadline_ != no_deadline && Clock::now() >= deadline_) reset(NGHTTP2_CANCEL);
}

void Http2Stream::dispatch() {
    // This code tells the client that the request was not processed, so it may try again.
    if (connection_.running_handlers() >= running_handler_limit) return reset(NGHTTP2_REFUSED_STREAM);

    answer_ = connection_.dispatch(std::move(*incoming_));
    incoming_.reset();
    phase_ = Phase::Handling;
    // The client owes nothing while the handler runs.
    deadline_ = no_deadline;
}

void Http2Stream::submit_response() {
    const Response& response = *answer_->response;
    phase_ = Phase::Sending;
    deadline_ = connection_.stall_deadline();

    Headers fields{{":status", std::to_string(response.status)}};
    write_fields(response,
                 [&](std::string_view name, std::string_view value) { fields.add(name, std::string(value)); });
    // The views point into `fields`, which must not change from here until nghttp2 has copied
    // them.
    std::vector<nghttp2_nv> views;
    for (const auto& [name, value] : fields) views.push_back(field_view(name, value));

    const nghttp2_data_provider body{
        .source = {.ptr = this},
        .read_callback = [](nghttp2_session*, int32_t, uint8_t*, size_t capacity, uint32_t* flags,
                            nghttp2_data_source* source, void*) {
            return static_cast<Http2Stream*>(source->ptr)->plan_body_frame(capacity, *flags);
        }};
    // Without a body, nghttp2 ends the stream with the HEADERS frame.
    const bool has_body = wants_body_ && status_has_body(response.status) && response.body_size() > 0;
    if (nghttp2_submit_response(&session_, id_, views.data(), views.size(), has_body ? &body : nullptr) != 0) {
        reset(NGHTTP2_INTERNAL_ERROR);
    }
}

// The frame's bytes are taken when it goes out, so nghttp2 copies none of them.
ssize_t Http2Stream::plan_body_frame(size_t capacity, uint32_t& flags) {
    const auto size = answer_->response->body_size();
    // With a capacity of 16384, a body of 40000 bytes goes as 16384, 16384 and 7232, and the last
    // sets the EOF flag.
    const auto count = std::min<uint64_t>(capacity, size - body_planned_);
    body_planned_ += count;
    deadline_ = connection_.stall_deadline();
    flags |= NGHTTP2_DATA_FLAG_NO_COPY;
    if (body_planned_ == size) flags |= NGHTTP2_DATA_FLAG_EOF;
    return static_cast<ssize_t>(count);
}

BodyPiece Http2Stream::take_body_piece(size_t length) {
    const auto& body = answer_->response->body;
    // Frames are written in the order they were planned and with the same lengths, so this count
    // follows `body_planned_`. After a first frame of 16384 bytes, a range that begins at 1000
    // goes on at 17384.
    const auto offset = std::exchange(body_taken_, body_taken_ + length);
    if (const auto* range = std::get_if<FileRange>(&body)) {
        return {.answer = answer_,
                .bytes = FileRange{.file = range->file, .offset = range->offset + offset, .length = length}};
    }
    return {.answer = answer_, .bytes = std::string_view(std::get<std::string>(body)).substr(offset, length)};
}

// Only queues the frame. The stream stays in the session's map until nghttp2 reports it closed, so
// `advance` can call this while the session loops over that map.
void Http2Stream::reset(nghttp2_error_code reason) {
    nghttp2_submit_rst_stream(&session_, NGHTTP2_FLAG_NONE, id_, reason);
    incoming_.reset();
    phase_ = Phase::Reset;
    deadline_ = no_deadline;
}

}  // namespace quenro
