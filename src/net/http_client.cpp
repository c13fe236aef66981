/*
 * Sends a request through the curl loop and follows redirects by hand, one fresh transfer per hop,
 * all under one deadline. For each hop `describe_request` turns the request into curl options, and
 * a `Receiver` collects the answer on the loop's thread while `send` is suspended.
 * `redirect_request` then rewrites the request for the next address, or declines, in which case
 * the redirect itself is the answer.
 */
#include "net/http_client.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/number.h"
#include "base/text.h"
#include "net/address.h"
#include "net/curl_loop.h"
#include "net/url.h"

namespace quenro {
namespace {

constexpr int redirect_limit = 10;
// Counts the lines of interim answers and trailers too, not just those of the final head.
constexpr size_t answer_head_limit = size_t{256} * 1024;

using Outcome = Result<ClientResponse, ClientError>;

std::unexpected<ClientError> no_answer(std::string message) {
    return std::unexpected(ClientError{.message = std::move(message)});
}

// Gathers an answer from curl's callbacks.
class Receiver {
public:
    // curl is given `this`, so the receiver must stay where it is until the transfer is over.
    Receiver(const ClientRequest& request, CurlTransfer& transfer) : request_(request) {
        transfer.set(CURLOPT_HEADERFUNCTION, &deliver<&Receiver::take_head_line>);
        transfer.set(CURLOPT_HEADERDATA, this);
        transfer.set(CURLOPT_WRITEFUNCTION, &deliver<&Receiver::take_body>);
        transfer.set(CURLOPT_WRITEDATA, this);
        // Otherwise a proxy's "200" to CONNECT would count as the final head, and the server's
        // real head would be skipped as trailers.
        transfer.set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    }

    Outcome conclude(const Result<void>& transferred) {
        if (exception_) std::rethrow_exception(exception_);
        // After `Enough` curl reports a failed write, because the callback broke the transfer off;
        // that still is a success.
        if (has_head_ && (transferred || had_enough_)) return std::move(response_);

        // A complaint of our own goes first, since curl knows only that a callback refused the
        // data.
        if (complaint_.empty()) complaint_ = transferred ? "the answer ended early" : transferred.error().message;
        return std::unexpected(ClientError{.message = complaint_, .status = has_head_ ? response_.status : 0});
    }

private:
    // `take` tells whether the transfer is to go on.
    template <bool (Receiver::*take)(std::string_view)>
    static size_t deliver(char* bytes, size_t /*always_one*/, size_t count, void* self) {
        auto& receiver = *static_cast<Receiver*>(self);
        try {
            if ((receiver.*take)({bytes, count})) return count;
        } catch (...) {
            // An exception must not unwind through curl's C code, so it is kept here and rethrown
            // by `conclude` in the caller's coroutine.
            receiver.exception_ = std::current_exception();
        }
        return CURL_WRITEFUNC_ERROR;
    }

    bool take_head_line(std::string_view line) {
        if (!count(head_size_, line, answer_head_limit)) return false;
        if (has_head_) return true;  // A trailer.

        line = trim_end(line, "\r\n");
        if (line.empty()) {
            // An empty line ends a head, but one below 200 is interim. After "HTTP/1.1 100
            // Continue" this stays false, and the next status line starts the response afresh,
            // without the interim fields.
            has_head_ = response_.status >= 200;
        } else if (line.starts_with("HTTP/")) {
            const auto words = split_words(line);
            response_ = {.status = words.size() > 1 ? parse_integer<int>(words[1]).value_or(0) : 0};
        } else if (const auto field = split_first(line, ":")) {
            response_.headers.add(field->before, std::string(trim_end(trim_start(field->after, " \t"), " \t")));
        }
        return true;
    }

    bool take_body(std::string_view piece) {
        if (!count(body_size_, piece, request_.answer_limit)) return false;

        // The body of an error or a redirect never reaches `on_body`, so a streaming caller sees
        // only pieces of the 2xx answer.
        if (request_.on_body && response_.is_success()) {
            had_enough_ = request_.on_body(piece) == Streaming::Enough;
        } else {
            response_.body += piece;
        }
        return !had_enough_;
    }

    bool count(size_t& total, std::string_view bytes, size_t limit) {
        total += bytes.size();
        if (total > limit) complaint_ = "the answer is too large";
        return total <= limit;
    }

    const ClientRequest& request_;
    ClientResponse response_;
    size_t head_size_ = 0;
    size_t body_size_ = 0;
    bool has_head_ = false;
    bool had_enough_ = false;
    std::string complaint_;
    std::exception_ptr exception_;
};

std::vector<std::string> header_lines(const Headers& headers) {
    // To curl, "name:" means to leave out a header of its own, and "name;" to send an empty one.
    std::vector<std::string> lines{"expect:"};
    // For a request with a body curl would otherwise add a form's content type.
    if (!headers.contains("content-type")) lines.emplace_back("content-type:");
    for (const auto& [name, value] : headers) {
        lines.push_back(value.empty() ? name + ";" : fmt::format("{}: {}", name, value));
    }
    return lines;
}

void describe_request(CurlTransfer& transfer, const ClientRequest& request, const Url& url, Instant deadline) {
    transfer.set(CURLOPT_URL, url.text());
    transfer.set(CURLOPT_PROTOCOLS_STR, "http,https");
    transfer.set(CURLOPT_USERAGENT, "Quenro");
    transfer.set_list(CURLOPT_HTTPHEADER, header_lines(request.headers));
    // A proxy named in the environment would reach its own loopback, not ours.
    if (url.host == "localhost" || is_loopback_address(url.host)) transfer.set(CURLOPT_PROXY, "");

    // To curl, 0 means no limit.
    const auto time_left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    // A deadline that has passed, say after slow redirects, gives 1 ms, so the call times out
    // rather than running without a limit.
    transfer.set(CURLOPT_TIMEOUT_MS, std::max<long>(time_left.count(), 1));

    // This changes only the word that is sent. How curl treats the bodies depends on the options
    // below: without `CURLOPT_NOBODY` it would wait for a body after HEAD.
    transfer.set(CURLOPT_CUSTOMREQUEST, request.method);
    if (request.method == "HEAD") {
        transfer.set(CURLOPT_NOBODY, 1L);
    } else if (!request.body.empty() || is_one_of(request.method, {"POST", "PUT", "PATCH"})) {
        // The explicit size lets the body hold zero bytes. curl doesn't copy the body, so
        // `request` must stay unchanged until the transfer ends.
        transfer.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        transfer.set(CURLOPT_POSTFIELDS, request.body.data());
    }
}

// Where the answer redirects to, made absolute.
std::optional<Url> redirect_target(const CurlTransfer& transfer, int status) {
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) return std::nullopt;
    const char* location = nullptr;
    curl_easy_getinfo(transfer.handle(), CURLINFO_REDIRECT_URL, &location);
    auto target = parse_url(location ? location : "");
    return target ? std::optional(std::move(*target)) : std::nullopt;
}

// Makes `request` the one to send to `to`. False when the redirect isn't safe to follow.
bool redirect_request(ClientRequest& request, int status, const Url& from, const Url& to) {
    if (to.scheme != "https" && to.scheme != from.scheme) return false;

    // A 303 turns everything but HEAD into GET, and a 301 or 302 only POST. A PUT that meets a 301
    // stays a PUT with its body, as does any method on 307 or 308.
    const bool becomes_get = status == 303 ? request.method != "HEAD" : status < 303 && request.method == "POST";
    if (becomes_get) {
        request.method = "GET";
        request.body.clear();
        request.headers.remove("content-type");
    }
    // Comes after the body may have been dropped, so a POST answered with 303 can go on to another
    // host, while one answered with 307 can't.
    if (to.host != from.host && !request.body.empty()) return false;

    if (to.scheme != from.scheme || to.host != from.host || to.effective_port() != from.effective_port()) {
        // Going from http to https on the same host counts as another origin too. The exchange
        // empties the request's list, so what isn't added back, such as `authorization`, is gone
        // for later hops as well.
        for (const auto& [name, value] : std::exchange(request.headers, {})) {
            if (is_one_of(name, {"accept", "content-type"})) request.headers.add(name, value);
        }
    }
    return true;
}

}  // namespace

HttpClient::HttpClient() = default;

// Defined here, where `CurlLoop` is complete, as the `unique_ptr` needs that to delete it.
HttpClient::~HttpClient() = default;

Task<Outcome> HttpClient::send(ClientRequest request) {
    const auto deadline = Clock::now() + request.time_limit;
    auto url = parse_url(request.url);
    if (!url) co_return no_answer(url.error().message);
    if (!is_one_of(url->scheme, {"http", "https"})) co_return no_answer("not an http or https address");
    if (!request.headers.can_be_sent()) co_return no_answer("a header holds a character that can't be sent");

    // curl could follow redirects itself, but it would take headers such as an API key along to any host.
    for (int redirects = 0; redirects <= redirect_limit; ++redirects) {
        // A new transfer carries no options over from the last hop, such as a body. Connections
        // are still reused, because the loop keeps them.
        CurlTransfer transfer;
        describe_request(transfer, request, *url, deadline);
        Receiver receiver(request, transfer);
        auto answer = receiver.conclude(co_await loop().perform(transfer, request.stop));
        if (!answer || request.redirects == Redirects::Return) co_return answer;

        auto target = redirect_target(transfer, answer->status);
        if (!target || !redirect_request(request, answer->status, *url, *target)) co_return answer;
        url = std::move(*target);
    }
    // Reached after eleven requests, the first and ten redirects, when the last answer still leads
    // elsewhere.
    co_return no_answer("too many redirects");
}

void HttpClient::stop() {
    // Makes the loop if no call has yet, so that later calls find a stopped one and fail.
    loop().stop();
}

// Setting up curl and its TLS library is a good part of a server's start, so it waits for the first call.
CurlLoop& HttpClient::loop() {
    // First calls may come from several threads at once; one makes the loop while the others wait.
    // If that throws, the next call tries again.
    std::call_once(loop_made_, [this] { loop_ = std::make_unique<CurlLoop>(); });
    return *loop_;
}

}  // namespace quenro
