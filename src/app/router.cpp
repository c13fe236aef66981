#include "app/router.h"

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

// With the sentence of the routes that read JSON bodies, which refuse such a type too.
Task<Response> refuse_form(const Request& request) {
    co_return refusal_response(request.require_json_content().error());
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
    auto routes = *this;
    routes.for_visitors_ = true;
    routes.takes_forms_ = true;
    return routes;
}

Router Router::for_forms() const {
    auto routes = *this;
    routes.takes_forms_ = true;
    return routes;
}

void Router::add(std::string_view method, std::string_view pattern, Handler handler) const {
    const bool refuses_forms = method == "POST" && !takes_forms_;
    auto endpoint = [&state = state_, handler, for_visitors = for_visitors_, refuses_forms](const Request& request) {
        if (refuses_forms && may_come_from_a_form(request)) return refuse_form(request);
        return for_visitors ? open_to_any_origin(handler.answer(state, request)) : handler.answer(state, request);
    };
    table_.add(method, pattern, {.endpoint = endpoint, .pool = pool_});
}

}  // namespace quenro
