/*
 * The text, HTML, 404 and refusal answers all end in `content_response`, which sets the content
 * type and takes the body over; a redirect carries a location and an empty body.
 */
#include "net/response.h"

#include <utility>

#include "net/url.h"

namespace quenro {

uint64_t Response::body_size() const {
    // A file's size is the length of its range, known without reading the file; a body that isn't
    // a file is a string.
    const auto* range = std::get_if<FileRange>(&body);
    return range ? range->length : std::get<std::string>(body).size();
}

Response content_response(int status, std::string content_type, std::string body) {
    return {.status = status, .headers = {{"content-type", std::move(content_type)}}, .body = std::move(body)};
}

Response text_response(int status, std::string text) {
    return content_response(status, "text/plain; charset=utf-8", std::move(text));
}

Response html_response(int status, std::string html) {
    return content_response(status, "text/html; charset=utf-8", std::move(html));
}

Response not_found() {
    return text_response(404, "Not Found");
}

Response refusal_response(Refusal refusal) {
    return text_response(refusal.status, std::move(refusal.text));
}

Response redirect_response(int status, std::string_view location) {
    return {.status = status, .headers = {{"location", percent_encode_invisible(location)}}};
}

}  // namespace quenro
