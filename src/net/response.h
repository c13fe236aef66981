#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "net/descriptor.h"
#include "net/headers.h"

namespace quenro {

// A stretch of an open file, which the server sends without loading it.
struct FileRange {
    std::shared_ptr<const Descriptor> file;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// The server adds `date` and `content-length`, and leaves the body out where HTTP has none (HEAD, 204, 304).
struct Response {
    int status = 200;
    Headers headers{};
    std::variant<std::string, FileRange> body{};

    [[nodiscard]] std::uint64_t body_size() const;
};

// Why a request was turned away before its handler could use it. It is answered as plain text.
struct Refusal {
    int status = 400;
    std::string text;
};

Response content_response(int status, std::string content_type, std::string body);
Response text_response(int status, std::string text);
Response html_response(int status, std::string html);
Response refusal_response(Refusal refusal);
// Percent-encodes the bytes of `location` that a header can't carry.
Response redirect_response(int status, std::string_view location);

// "Not Found" for 404; empty for a status without a well-known name.
std::string_view reason_phrase(int status);

}  // namespace quenro
