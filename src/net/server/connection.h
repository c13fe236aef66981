#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/task.h"
#include "net/response.h"
#include "net/server/body_spool.h"
#include "net/server/event_loop.h"
#include "net/server/incoming_request.h"
#include "net/server/listening_socket.h"
#include "net/server/pace.h"
#include "net/server/request_waits.h"
#include "net/server/server_context.h"

namespace quenro {

// The answer to one request, which its handler may still be working out.
struct Answer {
    std::optional<Response> response;
    std::stop_source hung_up{std::nostopstate};
    std::optional<MemoryLease> memory;
};

enum class Arrival { Bytes, NothingYet, TimedOut, Closed };

// A client's socket and the handlers that run for it: all that the two protocols have in common. One coroutine drives
// it, and every member is called on its event thread.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // Without a share, the peer speaks for many clients. With one, the connection has been counted in it, and counts
    // until it ends.
    Connection(const ServerContext& server, const std::shared_ptr<EventLoop>& loop, RequestWaits& request_waits,
               Client client, std::shared_ptr<AddressShare> share);
    ~Connection();

    const ServerContext& server() const { return server_; }
    // A request of this connection, put together within the server's limits and the address's share.
    IncomingRequest incoming_request();
    // When something that begins to stall now is to be given up.
    Instant stall_deadline() const { return Clock::now() + server_.options.stall_limit; }

    // What has arrived and isn't consumed yet.
    std::string_view input() const { return input_; }
    void consume(size_t count);

    // Waits for more input. `NothingYet` asks the caller to look around: an answer may be there, or the server be
    // stopping.
    Task<Arrival> receive(Instant deadline = no_deadline);
    // Like `receive` without a deadline, for a connection that has waited a while for its handler and may wait long,
    // as a long poll does: it holds no read buffer meanwhile.
    Task<Arrival> receive_while_answered();
    Arrival receive_without_waiting();
    // Waits like `receive`, but not for input. False when the connection was cut.
    Task<bool> pause();

    // Each is false when the client has gone or stalled. The client must read at the pace of an output that begins
    // now, or of the given one, which may go on over many sends.
    Task<bool> send(std::string_view head, std::string_view body = {});
    Task<bool> send(std::string_view head, FileRange body);
    Task<bool> send(Pace& pace, std::string_view head, std::string_view body = {});
    Task<bool> send(Pace& pace, std::string_view head, FileRange body);
    // Also gives the thread's other connections a turn. The client must keep reading at its pace meanwhile.
    Task<bool> wait_until_writable(Pace& pace);

    // Ends the output and discards input for a moment, or until that much has come. Closing with input unread would
    // reset the connection, and the client might never see the answer.
    Task<> linger(size_t byte_limit = std::numeric_limits<size_t>::max());

    // Gives the request to the dispatcher.
    std::shared_ptr<Answer> dispatch(IncomingRequest incoming);
    size_t running_handlers() const { return awaited_.size(); }
    void hang_up_handlers();

    // While the connection waits for a whole request, it may be cut to make room for a new client. Either may be called
    // again; what counts is the first call after the other, or after one of another kind.
    void wait_for_request(WaitKind kind = WaitKind::Head);
    void have_request();
    // Cuts the connection if it is still in the wait that was given up.
    void cut_if_given_up();
    bool was_cut() const { return cut_; }

    // The protocol is to finish the answers under way and take no more requests.
    void begin_stop();
    bool is_stopping() const { return stopping_; }
    // Fails the wait under way and all later ones.
    void cut();

private:
    void hand_off(Handoff handoff, IncomingRequest incoming, const std::shared_ptr<Answer>& answer);
    void deliver(const std::shared_ptr<Answer>& answer, Response response);
    void settle(Answer& answer, Response response) const;
    Task<bool> send_bytes(std::string_view first, std::string_view second, int flags, Pace& pace);
    size_t take_read_progress();

    const ServerContext& server_;
    std::weak_ptr<EventLoop> loop_;
    WatchedSocket socket_;
    RequestWaits& request_waits_;
    RequestWait request_wait_;
    std::optional<WaitKind> waits_for_request_;
    std::string peer_address_;
    std::shared_ptr<AddressShare> share_;
    SpoolPlace spool_place_;
    std::string input_;
    uint64_t sent_ = 0;  // Into the socket.
    uint64_t read_ = 0;  // By the client, as far as we have seen.
    std::vector<std::shared_ptr<Answer>> awaited_;
    bool stopping_ = false;
    bool cut_ = false;
};

}  // namespace quenro
