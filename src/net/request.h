#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "base/result.h"
#include "net/headers.h"
#include "net/response.h"
#include "net/url.h"

namespace quenro {

class MemoryLease;

// A whole request, the same over HTTP/1.1 and HTTP/2 (whose `:authority` arrives as `host`).
struct Request {
    std::string method = "GET";
    std::string path = "/";  // As sent, still percent-encoded. Always begins with "/".
    std::string query;       // As sent, without the "?".
    Headers headers;
    std::string body;
    std::string peer_address;   // The IP address at the other end of the socket, such as "127.0.0.1".
    TextPairs path_parameters;  // Filled in by the route table: decoded, valid UTF-8.
    // Requested when the client goes away or the server stops. A handler that waits should then end its wait.
    std::stop_token hung_up;
    MemoryLease* memory = nullptr;  // The request's share of the server's budget, while its handler runs.

    // Counts what the handler is about to make of the body against that budget, or 503.
    Result<void, Refusal> claim_memory(size_t bytes) const;

    // The path segment that the route's pattern calls `name`. Throws when the pattern has no such name.
    const std::string& path_text(std::string_view name) const;
    // The same as a whole number, or 400.
    Result<int64_t, Refusal> path_integer(std::string_view name) const;

    // Reads the query as a map: of several values for `name`, the last.
    std::optional<std::string> query_value(std::string_view name) const;

    // The pairs of a form-encoded body; 415 for another content type, 413 for an absurd number of pairs.
    Result<TextPairs, Refusal> form_pairs() const;
    // 415 unless the content type is "application/json" or "application/...+json".
    Result<void, Refusal> require_json_content() const;
    // 400 unless the body is UTF-8.
    Result<void, Refusal> require_text_body() const;
};

// The value, as sent, of the first cookie called exactly `name` in the first `cookie` header. A header that isn't
// visible ASCII holds no cookies.
std::optional<std::string_view> find_cookie(const Headers& headers, std::string_view name);

}  // namespace quenro
