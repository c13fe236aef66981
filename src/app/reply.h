#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/result.h"
#include "json/value.h"
#include "net/response.h"

namespace quenro {

struct DbError;

// The answer to a request that can't be served.
struct ErrorReply {
    explicit ErrorReply(Response answer) : response(std::move(answer)) {}
    // These let TRY pass up a failure as 500 with its message, and a refused request as the refusal says.
    ErrorReply(const Error& error);
    // A database that stayed locked beyond its wait is busy rather than broken: 503, and the log says what waited.
    ErrorReply(const DbError& error);
    ErrorReply(Refusal refusal) : response(refusal_response(std::move(refusal))) {}

    Response response;
};

// A step of a handler: its value, or the answer that ends the request.
template <class T = void>
using Checked = Result<T, ErrorReply>;

using Reply = Checked<Response>;

Response json_reply(const json::Value& body, int status = 200);
// {"ok": true}
Response ok_reply();
// For a page that acts for the owner, such as the editor: only a page of its own origin may show it in a frame, so
// that no other site can lay it, unseen, under a click of its own.
Response framed_only_by_own_origin(Response page);

// {"error": message}
[[nodiscard]] std::unexpected<ErrorReply> error_reply(int status, std::string_view message);

// Answers a failure with `status`, and `prefix` before its message: `TRY(or_reply(400, parse_site(text)))`.
template <class T, class E>
Checked<T> or_reply(int status, Result<T, E> outcome, std::string_view prefix = {}) {
    if constexpr (std::is_same_v<E, DbError>) {
        if (!outcome && outcome.error().is_busy) return std::unexpected(ErrorReply(outcome.error()));
    }
    if (!outcome) return error_reply(status, std::string(prefix) + outcome.error().message);
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return std::move(*outcome);
    }
}

// The same for a route that answers in plain text: 503 for a database that stayed busy, which is logged, and else 500
// with `prefix` before the message.
[[nodiscard]] std::unexpected<Refusal> refuse_failed(const DbError& error, std::string_view prefix);

// For a write that the user must hear of when it fails: `TRY(saved(set_setting(db, key, value)))`.
template <class T, class E>
Checked<T> saved(Result<T, E> outcome) {
    return or_reply(500, std::move(outcome), "couldn't save: ");
}

}  // namespace quenro
