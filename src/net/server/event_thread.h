#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <unordered_set>

#include "base/task.h"
#include "net/server/connection.h"
#include "net/server/event_loop.h"
#include "net/server/listening_socket.h"
#include "net/server/request_waits.h"
#include "net/server/server_context.h"

namespace quenro {

// A thread with an event loop and the connections that live on it. Its members may be called from any thread, and
// take effect in the order of the calls.
class EventThread {
public:
    explicit EventThread(const ServerContext& server);
    // Cuts the connections that are left, and joins the thread.
    ~EventThread();

    EventLoop& loop() { return *loop_; }

    // Serves the client, within its address's share if it has one. `ticket` is dropped when its connection has ended.
    void adopt(Client client, std::shared_ptr<AddressShare> share, std::shared_ptr<void> ticket);
    // Cuts the connection that is the first to give up of those that wait for a whole request; false when none waits.
    // The ticket of the connection is dropped soon after.
    bool give_up_first_wait();
    // The same among the waits of one client.
    bool give_up_first_wait_of(const AddressShare& client);
    // The same among the client's waits for a body.
    bool give_up_first_body_of(const AddressShare& client);
    // The same among the waits for a body of all clients.
    bool give_up_first_body();
    RequestWaits& request_waits() { return request_waits_; }
    // Whether a connection that it was given has yet to begin its wait for a request.
    bool has_unstarted() const { return unstarted_ > 0; }
    void begin_stop();

private:
    Task<> serve(Client client, std::shared_ptr<AddressShare> share, std::shared_ptr<void> ticket);
    void tell_connections(void (Connection::*order)());
    bool cut_if_still_given_up(std::weak_ptr<Connection> given_up);

    const ServerContext& server_;
    RequestWaits request_waits_;
    std::shared_ptr<EventLoop> loop_ = std::make_shared<EventLoop>();
    std::unordered_set<std::shared_ptr<Connection>> connections_;
    std::atomic<size_t> unstarted_ = 0;
    std::jthread thread_;
};

}  // namespace quenro
