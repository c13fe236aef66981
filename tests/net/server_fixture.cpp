/*
 * Sets up the server that the tests talk to: the constructor fills the route table, and `start`
 * makes the server listen. A request passes through `dispatch`, which tries the routes first and
 * then the files in `folder`. The parking and deaf endpoints report their progress through
 * semaphores, so a test can wait for a state instead of sleeping.
 */
#include "server_fixture.h"

#include <stdexcept>

#include "base/text.h"
#include "base/wakeup.h"
#include "net/static_files.h"
#include "support/results.h"

namespace quenro {
namespace {

Task<Response> echo(const Request& request) {
    co_return Response{
        .headers = {{"x-target", request.method + " " + request.path + " " + request.query},
                    {"x-peer", request.peer_address},
                    {"x-host", join(request.headers.get_all("host"), "|")},
                    {"x-cookie", join(request.headers.get_all("cookie"), "|")}},
        .body = request.body,
    };
}

Task<Response> answer_with(std::string body) {
    co_return Response{.body = std::move(body)};
}

Task<Response> throw_error(const Request&) {
    throw std::runtime_error("on purpose");
    // Never reached, but it makes this function a coroutine. Without it the exception would leave
    // the call itself instead of the task.
    co_return Response{};
}

Task<Response> inject_header(const Request&) {
    co_return Response{.headers = {{"location", "/\r\nset-cookie: a=b"}}};
}

}  // namespace

ServerTest::ServerTest() {
    const auto add = [this](std::string_view pattern, const Endpoint& endpoint) {
        for (const auto* method : {"GET", "POST"}) routes_.add(method, pattern, {.endpoint = endpoint, .pool = &pool_});
    };
    add("/echo", echo);
    // The lambda is no coroutine, and `answer_with` takes the bytes by value, so the task owns
    // them.
    add("/large", [](const Request&) { return answer_with(patterned_bytes(large_size)); });
    add("/park", [this](const Request& request) { return park(request); });
    add("/deaf", [this](const Request&) { return stay_deaf(); });
    add("/throw", throw_error);
    add("/inject", inject_header);
}

void ServerTest::start(ServerOptions options) {
    // Overrides whatever the caller put into the options.
    options.event_threads = 2;
    if (options.spool_folder.empty()) {
        must(make_folder(spool_folder));
        options.spool_folder = spool_folder;
    }
    // Port 0 lets the system pick a free one, which `port()` then tells. The callback uses this
    // fixture's routes and pool, and `server` is declared after them so that it is destroyed
    // first.
    server = must(HttpServer::listen("127.0.0.1:0", [this](Request& request) { return dispatch(request); }, options));
}

void ServerTest::put_file(std::string_view name, std::string_view bytes) const {
    must(make_folder((folder / name).parent_path()));
    must(replace_file(folder / name, bytes));
}

bool ServerTest::arrives(std::counting_semaphore<>& signal) {
    return signal.try_acquire_for(std::chrono::seconds(20));
}

Task<Response> ServerTest::park(const Request& request) {
    parked.release();
    // There is no time limit, so only the client's hang-up ends this wait.
    co_await Wakeup().wait(Wakeup::no_limit, request.hung_up);
    released.release();
    co_return text_response(200, "released");
}

Task<Response> ServerTest::stay_deaf() {
    parked.release();
    // Blocks its thread, one of the pool's two, instead of suspending. The result is ignored, so
    // the answer goes out after 20 seconds even without the signal.
    arrives(deaf_may_answer);
    co_return text_response(200, "late");
}

Dispatch ServerTest::dispatch(Request& request) const {
    // Thrown from the server's callback itself, before there is a task, unlike `/throw`.
    if (request.path == "/throw-at-once") throw std::runtime_error("on purpose");
    if (auto routed = routes_.dispatch(request)) return std::move(*routed);
    return serve_file_or_index(request, folder, percent_decode(request.path)).value_or(Response{.status = 404});
}

std::string patterned_bytes(size_t size) {
    constexpr int prime_period = 251;
    std::string bytes;
    for (int byte = 0; byte < prime_period; ++byte) bytes += static_cast<char>(byte);
    while (bytes.size() < size) bytes += bytes;
    bytes.resize(size);
    return bytes;
}

}  // namespace quenro
