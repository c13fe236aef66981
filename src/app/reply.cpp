/*
 * Turns failures into answers, as JSON through `error_reply` or as a plain refusal through
 * `refuse_failed`; a busy database is logged and answered as busy, any other failure as 500.
 */
#include "app/reply.h"

#include "base/log.h"
#include "db/db.h"
#include "json/writer.h"

namespace quenro {

ErrorReply::ErrorReply(const Error& error) : ErrorReply(error_reply(500, error.message).error()) {}

namespace {

void log_wait(const DbError& error) {
    log_failure("couldn't answer in time: {} waited for a lock beyond the busy timeout", error.what_waited);
}

}  // namespace

// The cast picks the constructor for `Error`; without it this one would delegate to itself.
ErrorReply::ErrorReply(const DbError& error) : ErrorReply(static_cast<const Error&>(error)) {
    if (!error.is_busy) return;
    log_wait(error);
    // Replaces the 500 that the delegated constructor has already built, with the sentence that
    // `refuse_failed` gives too, so JSON and plain text routes word it alike.
    response = error_reply(503, server_busy().error().text).error().response;
}

std::unexpected<Refusal> refuse_failed(const DbError& error, std::string_view prefix) {
    if (!error.is_busy) return refuse(500, std::string(prefix) + error.message);
    log_wait(error);
    return server_busy();
}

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
