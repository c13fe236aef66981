#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/descriptor.h"
#include "net/headers.h"

namespace quenro {

// A stretch of an open file, which the server sends without loading it.
struct FileRange {
    std::shared_ptr<const Descriptor> file;
    uint64_t offset = 0;
    uint64_t length = 0;
};

// The server adds `date` and `content-length`, and leaves the body out where HTTP has none (HEAD, 204, 304).
struct Response {
    int status = 200;
    Headers headers;
    std::variant<std::string, FileRange> body;

    uint64_t body_size() const;
};

// Why a request was turned away before its handler could use it. It is answered as plain text.
struct Refusal {
    int status = 400;
    std::string text;
};

[[nodiscard]] inline std::unexpected<Refusal> refuse(int status, std::string text) {
    return std::unexpected(Refusal{.status = status, .text = std::move(text)});
}

// For want of memory.
[[nodiscard]] inline std::unexpected<Refusal> server_busy() {
    return refuse(503, "The server is busy; try again shortly");
}

Response content_response(int status, std::string content_type, std::string body);
Response text_response(int status, std::string text);
Response html_response(int status, std::string html);
Response not_found();
Response refusal_response(Refusal refusal);
// Percent-encodes the bytes of `location` that a header can't carry.
Response redirect_response(int status, std::string_view location);

}  // namespace quenro
