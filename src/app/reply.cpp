#include "app/reply.h"

#include "json/writer.h"

namespace quenro {

ErrorReply::ErrorReply(const Error& error) : ErrorReply(error_reply(500, error.message).error()) {}

Response json_reply(const json::Value& body, int status) {
    return content_response(status, "application/json", json::write(body));
}

Response ok_reply() {
    return json_reply(json::Object{{"ok", true}});
}

Response framed_only_by_own_origin(Response page) {
    page.headers.add("x-frame-options", "SAMEORIGIN");
    page.headers.add("content-security-policy", "frame-ancestors 'self'");
    return page;
}

std::unexpected<ErrorReply> error_reply(int status, std::string_view message) {
    return std::unexpected(ErrorReply(json_reply(json::Object{{"error", message}}, status)));
}

}  // namespace quenro
