/*
 * Runs an event loop on a thread of its own and serves each adopted client there as a coroutine,
 * in HTTP/2 or HTTP/1 according to its first bytes. Calls from other threads reach the connections
 * as posted jobs, so `connections_` is used on the loop's thread alone and needs no lock. A client
 * counts in `unstarted_` from its adoption until its wait for a request has begun.
 */
#include "net/server/event_thread.h"

#include <exception>
#include <utility>
#include <vector>

#include <pthread.h>

#include "base/log.h"
#include "net/broken_pipes.h"
#include "net/server/http1.h"
#include "net/server/http2.h"

namespace quenro {
namespace {

Task<> serve_either_protocol(Connection& connection) {
    connection.wait_for_request();
    const auto deadline = connection.stall_deadline();
    // An input of "P" may still become the preface or a POST, so it waits for more; "PO" settles
    // on HTTP/1. Nothing is consumed here, so the chosen protocol sees the input from its first
    // byte.
    while (connection.input().size() < http2_preface.size() && http2_preface.starts_with(connection.input())) {
        const auto arrival = co_await connection.receive(deadline);
        if (arrival == Arrival::Closed || arrival == Arrival::TimedOut || connection.is_stopping()) co_return;
    }

    if (connection.input().starts_with(http2_preface)) {
        co_await serve_http2(connection);
    } else {
        co_await serve_http1(connection);
    }
}

void run_event_thread(EventLoop& loop) {
    pthread_setname_np(pthread_self(), "events");
    survive_broken_pipes();
    loop.run();
}

}  // namespace

EventThread::EventThread(const ServerContext& server) : server_(server), thread_(run_event_thread, std::ref(*loop_)) {}

EventThread::~EventThread() {
    // Jobs run in the order they were posted, so the cuts come before the loop may finish.
    // `thread_` is declared last and so is joined first, while the loop and the set still exist.
    tell_connections(&Connection::cut);
    loop_->finish();
}

void EventThread::adopt(Client client, std::shared_ptr<AddressShare> share, std::shared_ptr<void> ticket) {
    ++unstarted_;
    loop_->post([task = serve(std::move(client), std::move(share), std::move(ticket))]() mutable {
        start_here(std::move(task));
    });
}

bool EventThread::give_up_first_wait() {
    return cut_if_still_given_up(request_waits_.take_first());
}

bool EventThread::give_up_first_wait_of(const AddressShare& client) {
    return cut_if_still_given_up(request_waits_.take_first_of(client));
}

bool EventThread::give_up_first_body_of(const AddressShare& client) {
    return cut_if_still_given_up(request_waits_.take_first_body_of(client));
}

bool EventThread::give_up_first_body() {
    return cut_if_still_given_up(request_waits_.take_first_body());
}

bool EventThread::cut_if_still_given_up(std::weak_ptr<Connection> given_up) {
    if (given_up.expired()) return false;
    // The connection may have got its whole request meanwhile, and then keeps its place.
    loop_->post([given_up = std::move(given_up)] {
        if (const auto connection = given_up.lock()) connection->cut_if_given_up();
    });
    // True means that the cut has been posted, not that it will happen.
    return true;
}

void EventThread::begin_stop() {
    tell_connections(&Connection::begin_stop);
}

Task<> EventThread::serve(Client client, std::shared_ptr<AddressShare> share,
                          [[maybe_unused]] std::shared_ptr<void> ticket) {
    auto* const starting = share.get();
    const auto connection =
        std::make_shared<Connection>(server_, loop_, request_waits_, std::move(client), std::move(share));
    connections_.insert(connection);
    // Comes before the count drops, so that whoever sees no unstarted connection can already find
    // this one's wait.
    connection->wait_for_request();
    --unstarted_;
    if (starting != nullptr) --starting->starting;
    try {
        co_await serve_either_protocol(*connection);
    } catch (const std::exception& error) {
        log_failure("a connection failed: {}", error.what());
    }
    connections_.erase(connection);
}

void EventThread::tell_connections(void (Connection::*order)()) {
    loop_->post([this, order] {
        // A connection may end, and leave the set, while it is told.
        for (const auto& connection : std::vector(connections_.begin(), connections_.end())) {
            std::invoke(order, *connection);
        }
    });
}

}  // namespace quenro
