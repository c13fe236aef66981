#include "net/server/connection.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>
#include <utility>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/socket.h>

#include "base/log.h"

namespace quenro {
namespace {

constexpr size_t receive_size = 64 * ServerOptions::kibibyte;
// An input buffer that has grown beyond this is freed when it runs empty, so that parked connections stay small.
constexpr size_t kept_input_capacity = 2 * ServerOptions::kibibyte;
// How much of a file goes out before the thread's other connections get a turn.
constexpr uint64_t file_turn_size = ServerOptions::mebibyte;
constexpr std::chrono::seconds linger_limit{5};

bool would_block() {
    return errno == EAGAIN || errno == EINTR;
}

// The path stays out of the log: it may hold a token.
Response handler_failure(std::string_view reason) {
    log_failure("a request failed: {}", reason);
    return text_response(500, "Internal server error");
}

// To be called in a catch block.
Response exception_response() {
    try {
        throw;
    } catch (const std::exception& error) {
        return handler_failure(error.what());
    } catch (...) {
        return handler_failure("an unknown exception");
    }
}

Response checked(Response response) {
    if (response.status < 200 || response.status > 599) return handler_failure("its answer has no valid status");
    if (!response.headers.can_be_sent()) return handler_failure("its answer has a header that can't be sent");
    return response;
}

Dispatch ask_dispatcher(const Dispatcher& dispatcher, Request& request) {
    try {
        return dispatcher(request);
    } catch (...) {
        return exception_response();
    }
}

Task<Response> run_endpoint(Endpoint endpoint, IncomingRequest incoming) {
    try {
        co_return checked(co_await endpoint(incoming.request_for_handler()));
    } catch (...) {
        co_return exception_response();
    }
}

// The request is freed before the answer is handed on, so a client that has its answer finds the memory available.
Task<> run_handler(Task<Response> handler, std::move_only_function<void(Response)> hand_on) {
    Response response = co_await Task<Response>(std::move(handler));
    hand_on(std::move(response));
}

}  // namespace

Connection::Connection(const ServerContext& server, const std::shared_ptr<EventLoop>& loop, RequestWaits& request_waits,
                       Client client, std::shared_ptr<AddressShare> share)
    : server_(server),
      loop_(loop),
      socket_(*loop, std::move(client.socket)),
      request_waits_(request_waits),
      peer_address_(std::move(client.address)),
      share_(std::move(share)),
      spool_place_(server.options.spool_folder, server.options.body_limit, server.files) {
    request_wait_.client = share_.get();
}

Connection::~Connection() {
    if (share_) --share_->connections;
    request_waits_.leave(request_wait_);
    hang_up_handlers();
}

IncomingRequest Connection::incoming_request() {
    IncomingRequest incoming(server_, share_, &spool_place_);
    incoming.request().peer_address = peer_address_;
    return incoming;
}

void Connection::wait_for_request(WaitKind kind) {
    if (waits_for_request_ == kind) return;
    if (std::exchange(waits_for_request_, kind)) request_waits_.leave(request_wait_);
    if (request_wait_.connection.expired()) request_wait_.connection = weak_from_this();
    request_waits_.enter(request_wait_, kind);
}

void Connection::have_request() {
    if (std::exchange(waits_for_request_, std::nullopt)) request_waits_.leave(request_wait_);
}

void Connection::cut_if_given_up() {
    if (waits_for_request_ && request_waits_.was_given_up(request_wait_)) cut();
}

void Connection::consume(size_t count) {
    input_.erase(0, count);
    if (input_.empty() && input_.capacity() > kept_input_capacity) input_.shrink_to_fit();
}

Task<Arrival> Connection::receive(Instant deadline) {
    if (cut_) co_return Arrival::Closed;
    // A client that never stops sending is always ready, so the wait alone would never time out.
    if (Clock::now() >= deadline) co_return Arrival::TimedOut;

    const auto readiness = co_await socket_.wait(Interest::Reading, deadline);
    if (cut_) co_return Arrival::Closed;
    if (readiness == Readiness::Ready) co_return receive_without_waiting();
    co_return readiness == Readiness::TimedOut ? Arrival::TimedOut : Arrival::NothingYet;
}

Task<Arrival> Connection::receive_while_answered() {
    if (cut_) co_return Arrival::Closed;
    // Bytes that a read brought come before any that a recv finds.
    if (socket_.has_intake()) co_return receive_without_waiting();
    if (socket_.is_reading()) {
        socket_.set_aside_landing();
        co_return co_await receive();
    }

    socket_.set_aside_landing();
    const auto readiness = co_await socket_.wait(Interest::Readable);
    if (cut_) co_return Arrival::Closed;
    co_return readiness == Readiness::Ready ? receive_without_waiting() : Arrival::NothingYet;
}

Arrival Connection::receive_without_waiting() {
    const auto intake = socket_.take_input(input_);
    if (intake == WatchedSocket::Intake::Ended) return Arrival::Closed;
    const bool took_bytes = intake == WatchedSocket::Intake::Bytes;
    if ((took_bytes && !socket_.may_have_more()) || socket_.is_reading()) {
        return took_bytes ? Arrival::Bytes : Arrival::NothingYet;
    }

    thread_local std::vector<char> buffer(receive_size);
    const auto count = ::recv(socket_.number(), buffer.data(), buffer.size(), 0);
    if (count > 0) {
        input_.append(buffer.data(), static_cast<size_t>(count));
    } else if (!took_bytes) {
        return count < 0 && would_block() ? Arrival::NothingYet : Arrival::Closed;
    }
    return Arrival::Bytes;
}

Task<bool> Connection::pause() {
    if (!cut_) co_await socket_.wait(Interest::Nothing);
    co_return !cut_;
}

Task<bool> Connection::send(std::string_view head, std::string_view body) {
    Pace pace(server_.options, Clock::now());
    co_return co_await send(pace, head, body);
}

Task<bool> Connection::send(std::string_view head, FileRange body) {
    Pace pace(server_.options, Clock::now());
    co_return co_await send(pace, head, body);
}

Task<bool> Connection::send(Pace& pace, std::string_view head, std::string_view body) {
    co_return co_await send_bytes(head, body, 0, pace);
}

Task<bool> Connection::send(Pace& pace, std::string_view head, FileRange body) {
    // MSG_MORE lets the head share a packet with the beginning of the file.
    if (!co_await send_bytes(head, {}, body.length > 0 ? MSG_MORE : 0, pace)) co_return false;

    auto offset = static_cast<off_t>(body.offset);
    while (body.length > 0) {
        const auto sent =
            ::sendfile(socket_.number(), body.file->number(), &offset, std::min(body.length, file_turn_size));
        // Nothing was sent and nothing failed when the file has shrunk.
        if (sent == 0 || (sent < 0 && !would_block())) co_return false;
        if (sent > 0) {
            body.length -= static_cast<uint64_t>(sent);
            sent_ += static_cast<uint64_t>(sent);
        }
        if (body.length > 0 && !co_await wait_until_writable(pace)) co_return false;
    }
    co_return true;
}

Task<bool> Connection::send_bytes(std::string_view first, std::string_view second, int flags, Pace& pace) {
    while (true) {
        std::array parts{iovec{const_cast<char*>(first.data()), first.size()},
                         iovec{const_cast<char*>(second.data()), second.size()}};
        const msghdr message{.msg_iov = parts.data(), .msg_iovlen = parts.size()};
        const auto outcome = ::sendmsg(socket_.number(), &message, flags);
        if (outcome < 0 && !would_block()) co_return false;

        const auto sent = static_cast<size_t>(std::max<ssize_t>(outcome, 0));
        sent_ += sent;
        const size_t sent_of_first = std::min(sent, first.size());
        first.remove_prefix(sent_of_first);
        second.remove_prefix(sent - sent_of_first);
        if (first.empty() && second.empty()) co_return true;
        if (!co_await wait_until_writable(pace)) co_return false;
    }
}

// The socket tells when it has room again only once much of what it holds has been read, so a wait that reaches the
// pace's deadline looks at how far the client has read since the last such look.
Task<bool> Connection::wait_until_writable(Pace& pace) {
    const auto stall = stall_deadline();
    while (!cut_) {
        const auto readiness = co_await socket_.wait(Interest::Writing, std::min(stall, pace.deadline()));
        if (readiness == Readiness::Ready) co_return true;
        if (readiness == Readiness::Interrupted) continue;
        pace.moved(take_read_progress());
        if (Clock::now() >= std::min(stall, pace.deadline())) co_return false;
    }
    co_return false;
}

// What the client has read since the last call.
size_t Connection::take_read_progress() {
    int unread = 0;
    if (::ioctl(socket_.number(), SIOCOUTQ, &unread) != 0) return 0;
    const uint64_t read =
        std::max(read_, sent_ - std::min<uint64_t>(sent_, static_cast<uint64_t>(std::max(unread, 0))));
    return static_cast<size_t>(read - std::exchange(read_, read));
}

Task<> Connection::linger(size_t byte_limit) {
    ::shutdown(socket_.number(), SHUT_WR);
    const auto deadline = Clock::now() + linger_limit;
    size_t discarded = 0;
    while (!stopping_ && discarded <= byte_limit) {
        discarded += input_.size();
        consume(input_.size());
        const auto arrival = co_await receive(deadline);
        if (arrival == Arrival::Closed || arrival == Arrival::TimedOut) break;
    }
}

std::shared_ptr<Answer> Connection::dispatch(IncomingRequest incoming) {
    incoming.request().peer_address = peer_address_;
    auto decision = ask_dispatcher(server_.dispatcher, incoming.request());

    auto answer = std::make_shared<Answer>();
    if (auto* response = std::get_if<Response>(&decision)) {
        settle(*answer, checked(std::move(*response)));
    } else {
        hand_off(std::get<Handoff>(std::move(decision)), std::move(incoming), answer);
    }
    return answer;
}

void Connection::hand_off(Handoff handoff, IncomingRequest incoming, const std::shared_ptr<Answer>& answer) {
    answer->hung_up = std::stop_source();
    incoming.request().hung_up = answer->hung_up.get_token();
    if (stopping_) answer->hung_up.request_stop();
    awaited_.push_back(answer);

    // The handler may outlive the connection, and the whole server.
    auto hand_back = [weak_loop = loop_, weak_self = weak_from_this(), answer](Response response) {
        const auto loop = weak_loop.lock();
        if (!loop) return;
        loop->post([weak_self, answer, response = std::move(response)]() mutable {
            if (const auto self = weak_self.lock()) self->deliver(answer, std::move(response));
        });
    };
    const auto owner = handoff.owner ? handoff.owner(incoming.request()) : ThreadPool::Owner{0};
    spawn(*handoff.pool,
          run_handler(run_endpoint(std::move(handoff.endpoint), std::move(incoming)), std::move(hand_back)), owner);
}

void Connection::deliver(const std::shared_ptr<Answer>& answer, Response response) {
    settle(*answer, std::move(response));
    std::erase(awaited_, answer);
    socket_.interrupt();
}

// An answer takes memory until its client has read it, so it counts against the budget. None counts for more than the
// largest request, or it might never fit. A small one always goes out: it may tell of an order that was just taken.
void Connection::settle(Answer& answer, Response response) const {
    const auto* text = std::get_if<std::string>(&response.body);
    const size_t size = text ? std::min(text->size(), server_.options.body_limit) : 0;
    const bool fits = size == 0 || answer.memory.emplace(server_.budget, share_).cover(size);

    const bool goes_out = fits || size <= MemoryLease::largest_small_share;
    answer.response = goes_out ? std::move(response) : refusal_response(server_busy().error());
}

void Connection::hang_up_handlers() {
    for (const auto& answer : awaited_) answer->hung_up.request_stop();
}

void Connection::begin_stop() {
    stopping_ = true;
    hang_up_handlers();
    socket_.interrupt();
}

void Connection::cut() {
    cut_ = true;
    socket_.interrupt();
}

}  // namespace quenro
