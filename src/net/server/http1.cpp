#include "net/server/http1.h"

#include <array>
#include <charconv>
#include <string>
#include <utility>

#include "net/reason_phrase.h"
#include "net/server/framing.h"
#include "net/server/http1_parser.h"

namespace quenro {
namespace {

// While a handler runs, a client that sends this much of its next requests has to wait.
constexpr size_t read_ahead_limit = 16 * ServerOptions::kibibyte;
constexpr std::chrono::milliseconds watch_only_after{50};
constexpr size_t usual_head_size = 512;

// One request on its way to being answered.
struct Exchange {
    std::shared_ptr<Answer> answer;
    bool wants_body = true;
    Persistence persistence = Persistence::Close;
};

// False when the connection is to be closed instead.
Task<bool> wait_for_next_request(Connection& connection) {
    connection.wait_for_request();
    const auto deadline = Clock::now() + connection.server().options.idle_limit;
    while (connection.input().empty() && !connection.is_stopping()) {
        const auto arrival = co_await connection.receive(deadline);
        if (arrival == Arrival::Closed || arrival == Arrival::TimedOut) co_return false;
    }
    co_return !connection.is_stopping();
}

Task<Result<Persistence, Refusal>> read_request(Connection& connection, IncomingRequest& incoming) {
    Http1Parser parser(incoming, connection.server().options.head_limit);
    auto deadline = connection.stall_deadline();

    while (true) {
        const bool had_head = parser.has_head();
        connection.consume(CO_TRY(parser.feed(connection.input())));
        if (parser.has_whole_request()) {
            connection.have_request();
            CO_TRY(incoming.end_body());
            co_return parser.persistence();
        }
        if (parser.has_head()) connection.wait_for_request(WaitKind::Body);

        if (parser.has_head() && !had_head && incoming.expects_continue()) {
            if (!co_await connection.send("HTTP/1.1 100 Continue\r\n\r\n")) co_return malformed_request();
        }
        // The head has one deadline for all of it; the body must keep coming, and at a pace.
        if (parser.has_head()) deadline = incoming.body_deadline(connection.stall_deadline());

        if (connection.is_stopping()) co_return refuse(503, "The server is stopping");
        const auto arrival = co_await connection.receive(deadline);
        if (arrival == Arrival::TimedOut) co_return refuse(408, "The request took too long to arrive");
        // A connection cut to make room for another is told why, rather than that its request was wrong.
        if (arrival == Arrival::Closed) co_return connection.was_cut() ? server_busy() : malformed_request();
    }
}

Task<Exchange> begin_exchange(Connection& connection) {
    auto incoming = connection.incoming_request();
    auto persistence = co_await read_request(connection, incoming);

    Exchange exchange{.wants_body = incoming.request().method != "HEAD"};
    if (persistence) {
        exchange.persistence = *persistence;
        exchange.answer = connection.dispatch(std::move(incoming));
    } else {
        exchange.answer = std::make_shared<Answer>(Answer{.response = incoming.refusal_answer(persistence.error())});
    }
    co_return exchange;
}

// Goes on reading meanwhile, which is the only way to notice that the client has gone. One that has merely ended its
// output looks the same, so the handler's answer is still awaited. False when the connection was cut.
// Most answers come at once, and are awaited with the read that the next request needs anyway; after a while, such as
// in a long poll, the socket is only watched, which holds no read buffer.
Task<bool> wait_for_answer(Connection& connection, const Answer& answer) {
    const auto watch_only_from = Clock::now() + watch_only_after;
    while (!answer.response && connection.input().size() < read_ahead_limit) {
        const bool is_long = Clock::now() >= watch_only_from;
        const auto arrival =
            co_await (is_long ? connection.receive_while_answered() : connection.receive(watch_only_from));
        if (arrival != Arrival::Closed) continue;
        connection.hang_up_handlers();
        break;
    }
    while (!answer.response) {
        if (!co_await connection.pause()) co_return false;
    }
    co_return true;
}

std::string response_head(const Response& response, Persistence persistence) {
    std::string head;
    head.reserve(usual_head_size);
    std::array<char, 16> status{};
    const auto status_end = std::to_chars(status.begin(), status.end(), response.status).ptr;
    head.append("HTTP/1.1 ").append(status.begin(), status_end).append(" ");
    head.append(reason_phrase(response.status)).append("\r\n");
    write_fields(response, [&head](std::string_view name, std::string_view value) {
        head.append(name).append(": ").append(value).append("\r\n");
    });
    if (persistence == Persistence::Close) head += "connection: close\r\n";
    if (persistence == Persistence::KeepAliveAsAsked) head += "connection: keep-alive\r\n";
    head += "\r\n";
    return head;
}

Task<bool> send_answer(Connection& connection, const Exchange& exchange) {
    const Response& response = *exchange.answer->response;
    const auto head = response_head(response, exchange.persistence);

    if (!exchange.wants_body || !status_has_body(response.status)) co_return co_await connection.send(head);
    if (const auto* range = std::get_if<FileRange>(&response.body)) co_return co_await connection.send(head, *range);
    co_return co_await connection.send(head, std::get<std::string>(response.body));
}

}  // namespace

Task<> serve_http1(Connection& connection) {
    while (co_await wait_for_next_request(connection)) {
        auto exchange = co_await begin_exchange(connection);
        if (!exchange.answer->response && !co_await wait_for_answer(connection, *exchange.answer)) co_return;

        if (connection.is_stopping()) exchange.persistence = Persistence::Close;
        if (!co_await send_answer(connection, exchange)) co_return;
        if (exchange.persistence == Persistence::Close) break;
    }
    co_await connection.linger();
}

}  // namespace quenro
