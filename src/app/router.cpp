#include "app/router.h"

namespace quenro {
namespace {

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
    if (plain_ != nullptr) co_return into_response(plain_(state, request));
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
    return routes;
}

void Router::add(std::string_view method, std::string_view pattern, Handler handler) const {
    auto endpoint = [&state = state_, handler, for_visitors = for_visitors_](const Request& request) {
        return for_visitors ? open_to_any_origin(handler.answer(state, request)) : handler.answer(state, request);
    };
    table_.add(method, pattern, {.endpoint = endpoint, .pool = pool_});
}

}  // namespace quenro
