#include "app/router.h"

#include "app/access.h"
#include "app/client.h"
#include "base/text.h"

namespace quenro {
namespace {

// The encodings of an HTML form. For any other content type, a page needs a script.
constexpr std::string_view form_media_types[] = {"application/x-www-form-urlencoded", "multipart/form-data",
                                                 "text/plain"};

bool may_come_from_a_form(const Request& request) {
    const auto content_type = request.headers.get("content-type");
    return content_type && is_one_of(ascii_lower(trim(before_any(*content_type, ";"))), form_media_types);
}

Response refusal_of_another_origin() {
    return error_reply(403, only_own_pages).error().response;
}

// With the sentence of the routes that read JSON bodies, which refuse such a type too.
Response refusal_of_a_form(const Request& request) {
    return refusal_response(request.require_json_content().error());
}

Response refusal_of_a_form_for_a_picture() {
    return error_reply(415, not_a_picture).error().response;
}

// A designer's browser tabs and scripts share her session, and a visitor's requests his client's, so that a crowd of
// one's requests takes no more than its share of the slow pool.
ThreadPool::Owner work_owner(const Request& request) {
    const auto session = session_cookie(request.headers);
    const auto who = session ? "session " + std::string(*session) : "client " + client_key(request.headers);
    // Never 0, which is the server's own work.
    return std::hash<std::string>{}(who) | 1U;
}

Task<Response> answered_at_once(Response response) {
    co_return response;
}

Response into_response(Reply reply) {
    return reply ? std::move(*reply) : std::move(reply.error().response);
}

Task<Response> open_to_any_origin(Task<Response> answering) {
    auto response = co_await answering;
    response.headers.set("access-control-allow-origin", "*");
    if (!response.headers.contains("cache-control")) response.headers.add("cache-control", "no-store");
    co_return response;
}

}  // namespace

Task<Response> Handler::answer(AppState& state, const Request& request) const {
    if (plain_) co_return into_response(plain_(state, request));
    co_return into_response(co_await waiting_(state, request));
}

Router Router::slow() const {
    auto routes = *this;
    routes.pool_ = &state_.slow_work;
    return routes;
}

Router Router::for_visitors() const {
    auto routes = from_any_page().taking_forms();
    routes.for_visitors_ = true;
    return routes;
}

Router Router::from_any_page() const {
    auto routes = *this;
    routes.guards_a_cookie_ = false;
    return routes;
}

Router Router::taking_forms() const {
    auto routes = *this;
    routes.refuses_forms_ = false;
    return routes;
}

Router Router::for_pictures() const {
    auto routes = *this;
    routes.body_ = Body::Picture;
    return routes;
}

void Router::add(std::string_view method, std::string_view pattern, Handler handler) const {
    const bool guards_a_cookie = method != "GET" && guards_a_cookie_;
    const bool refuses_forms = method == "POST" && refuses_forms_;
    const bool takes_a_picture = body_ == Body::Picture;
    // From the head alone, so that a client that waits to send its body is refused before it does.
    auto refusal = [guards_a_cookie, refuses_forms,
                    takes_a_picture](const Request& request) -> std::optional<Response> {
        if (guards_a_cookie && comes_from_another_origin(request.headers)) return refusal_of_another_origin();
        if (refuses_forms && may_come_from_a_form(request)) {
            return takes_a_picture ? refusal_of_a_form_for_a_picture() : refusal_of_a_form(request);
        }
        return std::nullopt;
    };
    auto endpoint = [&state = state_, handler, for_visitors = for_visitors_, refusal](const Request& request) {
        if (auto refused = refusal(request)) return answered_at_once(std::move(*refused));
        return for_visitors ? open_to_any_origin(handler.answer(state, request)) : handler.answer(state, request);
    };
    table_.add(method, pattern, {.endpoint = endpoint, .pool = pool_, .refusal = refusal, .owner = work_owner});
}

}  // namespace quenro
