#include "net/server/http1_parser.h"

#include <optional>
#include <utility>

#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/status.hpp>

#include "base/text.h"

namespace quenro {

namespace http = boost::beast::http;
using boost::beast::error_code;
using BeastText = boost::beast::string_view;

// Passes on what Beast finds.
class Http1Parser::Events : public http::basic_parser<true> {
public:
    explicit Events(IncomingRequest& incoming) : incoming_(incoming) {}

    std::optional<Refusal> refusal;
    bool is_http_1_0 = false;

private:
    void pass(Result<void, Refusal> step, error_code& error) {
        if (step) return;
        refusal = std::move(step).error();
        error = http::error::bad_value;
    }

    void on_request_impl(http::verb, BeastText method, BeastText target, int version, error_code& error) override {
        is_http_1_0 = version == 10;
        if (is_http_1_0) incoming_.set_version(HttpVersion::Http1_0);
        incoming_.request().method = method;
        pass(incoming_.set_target(target), error);
    }

    void on_field_impl(http::field, BeastText name, BeastText value, error_code& error) override {
        // A trailer must not pass for a header: a proxy in front vouches only for those.
        if (!is_header_done()) pass(incoming_.add_header(name, value), error);
    }

    void on_header_impl(error_code& error) override {
        pass(has_plain_framing() ? incoming_.end_head() : malformed_request(), error);
    }

    // With any other coding, or with one in HTTP/1.0, we and a proxy in front might disagree on where the next request
    // begins.
    bool has_plain_framing() const {
        const auto& headers = incoming_.request().headers;
        const auto codings = headers.get_all("transfer-encoding");
        if (codings.empty()) return true;
        return !is_http_1_0 && codings.size() == 1 && equal_ignoring_ascii_case(codings.front(), "chunked") &&
               !headers.contains("content-length");
    }

    // Beast lets a quoted extension hold a line feed, at which a proxy might take the chunk's data to begin.
    // A chunk that could never be taken is refused before it comes.
    void on_chunk_header_impl(uint64_t size, BeastText extensions, error_code& error) override {
        if (!is_visible_ascii(extensions)) return pass(malformed_request(), error);
        pass(incoming_.announce_chunk(size), error);
    }

    size_t on_body_impl(BeastText piece, error_code& error) override {
        pass(incoming_.add_body(piece), error);
        return piece.size();
    }

    size_t on_chunk_body_impl(uint64_t, BeastText piece, error_code& error) override {
        return on_body_impl(piece, error);
    }

    void on_response_impl(int, BeastText, int, error_code&) override {}
    void on_body_init_impl(const boost::optional<uint64_t>&, error_code&) override {}
    void on_finish_impl(error_code&) override {}

    IncomingRequest& incoming_;
};

Http1Parser::Http1Parser(IncomingRequest& incoming, size_t head_limit)
    : events_(std::make_unique<Events>(incoming)), head_limit_(head_limit) {
    events_->header_limit(static_cast<uint32_t>(head_limit));
    events_->body_limit(boost::none);
}

Http1Parser::~Http1Parser() = default;

Result<size_t, Refusal> Http1Parser::feed(std::string_view input) {
    // Some clients follow a body with a line end too many.
    size_t used = events_->got_some() ? 0 : input.size() - trim_start(input, "\r\n").size();
    head_size_ += used;

    error_code error;
    while (!error && used < input.size() && !has_whole_request()) {
        const bool in_head = !has_head();
        const size_t count = events_->put(boost::asio::buffer(input.substr(used)), error);
        used += count;
        if (in_head) head_size_ += count;
    }

    if (events_->refusal) return std::unexpected(*events_->refusal);
    if (error == http::error::header_limit || head_size_ > head_limit_) return head_too_large();
    if (error && error != http::error::need_more) return malformed_request();
    // Beast would wait for ever for the end of a chunk's size line or of the trailers.
    if (error && input.size() - used > head_limit_) return head_too_large();
    return used;
}

bool Http1Parser::has_head() const {
    return events_->is_header_done();
}

bool Http1Parser::has_whole_request() const {
    return events_->is_done();
}

Persistence Http1Parser::persistence() const {
    if (!events_->keep_alive()) return Persistence::Close;
    return events_->is_http_1_0 ? Persistence::KeepAliveAsAsked : Persistence::KeepAlive;
}

}  // namespace quenro
