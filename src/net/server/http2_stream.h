#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nghttp2/nghttp2.h>

#include "net/server/connection.h"

namespace quenro {

// A stretch of an answer's body that a DATA frame carries, sent from where it lies. It keeps the answer alive, since
// the stream may close before the bytes have gone out.
struct BodyPiece {
    std::shared_ptr<const Answer> answer;
    std::variant<std::string_view, FileRange> bytes;
};

// One request of an HTTP/2 connection and its answer. The session's callbacks only note what has arrived; all that
// follows from it happens in `advance`, outside nghttp2.
class Http2Stream {
public:
    Http2Stream(Connection& connection, nghttp2_session& session, int32_t id);
    Http2Stream(const Http2Stream&) = delete;
    Http2Stream& operator=(const Http2Stream&) = delete;
    ~Http2Stream();  // Hangs up on a handler that still runs.

    // Once the head has been refused, the rest of it is of no interest.
    void take_field(std::string_view name, std::string_view value);
    // True when this ends the head, and the request is taken.
    bool end_head();
    void take_body(std::string_view piece);
    void end_request();

    // Dispatches a whole request, submits an answer that has come, or resets the stream when it has stalled.
    void advance();
    Instant deadline() const { return deadline_; }
    // The next `length` bytes of the body, for a DATA frame that goes out now.
    BodyPiece take_body_piece(size_t length);
    // Once it has, the stream has done its part, and waits on the server.
    bool has_whole_request() const { return phase_ != Phase::Head && phase_ != Phase::Body; }
    bool is_receiving_body() const { return phase_ == Phase::Body; }
    bool was_refused() const { return refused_; }

private:
    enum class Phase { Head, Body, Whole, Handling, Sending, Reset };

    Result<void, Refusal> add_field(std::string_view name, std::string_view value);
    Result<void, Refusal> complete_head();
    void check(Result<void, Refusal> step);
    void dispatch();
    void submit_response();
    ssize_t plan_body_frame(size_t capacity, uint32_t& flags);
    void reset(nghttp2_error_code reason);

    Connection& connection_;
    nghttp2_session& session_;
    int32_t id_;
    Phase phase_ = Phase::Head;
    Instant deadline_;

    std::optional<IncomingRequest> incoming_;  // Until it is dispatched or refused.
    bool wants_body_ = true;
    std::shared_ptr<Answer> answer_;
    uint64_t body_planned_ = 0;
    uint64_t body_taken_ = 0;
    bool refused_ = false;
};

}  // namespace quenro
