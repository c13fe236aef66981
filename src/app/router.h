#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "app/app_state.h"
#include "app/reply.h"
#include "base/task.h"
#include "net/request.h"
#include "net/route_table.h"

namespace quenro {

// A route's function: a plain one, or a coroutine when it has to wait. A feature that keeps state of its own hands
// that to its routes with each function that needs it, which then takes it after the AppState:
//
//     visitors.post("/api/chat/{site}/send", {post_chat_send, chat});
//     Reply post_chat_send(AppState& state, ChatState& chat, const Request& request);
//
// The feature's state must outlive the routes.
class Handler {
public:
    Handler(Reply (*plain)(AppState&, const Request&)) : plain_(plain) {}
    Handler(Task<Reply> (*waiting)(AppState&, const Request&)) : waiting_(waiting) {}

    template <class Answer, class Feature>
    Handler(Answer (*function)(AppState&, Feature&, const Request&), Feature& feature)
        : Handler(Bound<Answer>([function, &feature](AppState& state, const Request& request) {
              return function(state, feature, request);
          })) {}

    Task<Response> answer(AppState& state, const Request& request) const;

private:
    template <class Answer>
    using Bound = std::function<Answer(AppState&, const Request&)>;

    explicit Handler(Bound<Reply> plain) : plain_(std::move(plain)) {}
    explicit Handler(Bound<Task<Reply>> waiting) : waiting_(std::move(waiting)) {}

    Bound<Reply> plain_;
    Bound<Task<Reply>> waiting_;
};

// What a feature adds its routes to. Patterns are those of RouteTable.
//
//     routes.get("/api/forms/{site}", get_entries);
//     routes.slow().put("/api/projects/{id}", put_project);
//     routes.for_visitors().post("/api/order/{site}", post_order);
//
// Two rules keep other pages from acting with the cookie of whoever is signed in here, before a handler runs. A route
// that acts for nobody's cookie can do without them, and says which it drops:
//
// - A POST, PUT or DELETE that the browser says comes from a page of another origin is refused with 403. The cookie
//   comes along from every page of the same site, any subdomain of ours among them. Programs, such as another copy
//   of Quenro, say nothing of where they come from, and are served. `from_any_page` drops this one.
// - Published pages live on the editor's own host, so a form on any of them posts with that cookie. A POST therefore
//   answers a content type that an HTML form can send with 415. PUT and DELETE can't come from a form.
//   `taking_forms` drops this one.
class Router {
public:
    Router(AppState& state, RouteTable& table) : state_(state), table_(table), pool_(&state.workers) {}

    void get(std::string_view pattern, Handler handler) const { add("GET", pattern, handler); }
    void post(std::string_view pattern, Handler handler) const { add("POST", pattern, handler); }
    void put(std::string_view pattern, Handler handler) const { add("PUT", pattern, handler); }
    void del(std::string_view pattern, Handler handler) const { add("DELETE", pattern, handler); }

    // For handlers that work on whole documents or take an owner's lock: they run on the slow pool.
    [[nodiscard]] Router slow() const;

    // For what published pages call from any origin: it is from any page and taking forms, and every answer, failures
    // too, allows that, and isn't cached unless the handler says otherwise.
    [[nodiscard]] Router for_visitors() const;

    // For what acts for no account: the pages of other sites may call it.
    [[nodiscard]] Router from_any_page() const;
    // For what the forms of published pages post to: it takes their content types. Only for what acts for no account.
    [[nodiscard]] Router taking_forms() const;

    // For what takes a picture as its body: what a form sends is refused as any other type that isn't a picture.
    [[nodiscard]] Router for_pictures() const;

private:
    enum class Body : uint8_t { Json, Picture };

    void add(std::string_view method, std::string_view pattern, Handler handler) const;

    AppState& state_;
    RouteTable& table_;
    ThreadPool* pool_;
    bool for_visitors_ = false;
    bool guards_a_cookie_ = true;
    bool refuses_forms_ = true;
    Body body_ = Body::Json;
};

// How the routes that take pictures refuse anything else.
inline constexpr std::string_view not_a_picture = "A PNG, JPEG, WebP or GIF picture, please.";

}  // namespace quenro
