#include "net/http_server.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>

#include "net/server/event_thread.h"
#include "net/server/listening_socket.h"

namespace quenro {
namespace {

// Left over for databases, files being served and outside calls.
constexpr size_t spare_descriptors = 1024;
// How long clients wait to be accepted when there is no room for them.
constexpr std::chrono::milliseconds accept_pause{20};
// How long every connection may be busy before newcomers are told that the server is.
constexpr std::chrono::seconds busy_grace{1};

// Raises the limit on open files as far as needed and allowed, and gives how many connections then fit.
size_t make_room_for(size_t connections) {
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    const bool beyond_hard_limit = connections > files.rlim_max - std::min<rlim_t>(spare_descriptors, files.rlim_max);
    const rlim_t wanted = beyond_hard_limit ? files.rlim_max : connections + spare_descriptors;
    files.rlim_cur = std::max(wanted, files.rlim_cur);
    ::setrlimit(RLIMIT_NOFILE, &files);
    ::getrlimit(RLIMIT_NOFILE, &files);
    return std::min<size_t>(connections, files.rlim_cur - std::min<rlim_t>(spare_descriptors, files.rlim_cur / 2));
}

// Made whole here, as no connection takes it: the text is that of the other refusals for want of room.
constexpr std::string_view busy_reply =
    "HTTP/1.1 503 Service Unavailable\r\ncontent-type: text/plain; charset=utf-8\r\ncontent-length: 37\r\n"
    "connection: close\r\n\r\nThe server is busy; try again shortly";

// Answers a client that there is no room for, without taking its request. What it has sent already is read first, as
// closing a socket with unread bytes would reset it, and the client could lose the answer.
void refuse_for_now(const Descriptor& socket) {
    std::array<char, 4096> unread{};
    while (::recv(socket.number(), unread.data(), unread.size(), 0) > 0) {
    }
    (void)::send(socket.number(), busy_reply.data(), busy_reply.size(), MSG_NOSIGNAL);
    ::shutdown(socket.number(), SHUT_WR);
    while (::recv(socket.number(), unread.data(), unread.size(), 0) > 0) {
    }
}

// Counts the open connections of all threads.
class Census {
public:
    // The connection counts until the ticket is dropped.
    std::shared_ptr<void> enter() {
        const std::lock_guard lock(mutex_);
        ++count_;
        return {this, [](Census* census) { census->leave(); }};
    }

    size_t count() {
        const std::lock_guard lock(mutex_);
        return count_;
    }

    void wait_until_empty(Duration limit) {
        std::unique_lock lock(mutex_);
        emptied_.wait_for(lock, limit, [this] { return count_ == 0; });
    }

private:
    void leave() {
        const std::lock_guard lock(mutex_);
        if (--count_ == 0) emptied_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable emptied_;
    size_t count_ = 0;
};

}  // namespace

// Accepts clients on a thread of its own, which no busy connection can hold up, and deals them out to the event
// threads in turn.
class HttpServer::Listener {
public:
    Listener(Descriptor socket, Dispatcher dispatcher, const ServerOptions& options)
        : server_{.options = options,
                  .dispatcher = std::move(dispatcher),
                  .budget = std::make_shared<MemoryBudget>(options.memory_limit, options.address_memory_limit)},
          connection_limit_(make_room_for(options.connection_limit)),
          accepting_(std::make_unique<EventThread>(server_)) {
        const unsigned count = options.event_threads > 0 ? options.event_threads : std::thread::hardware_concurrency();
        for (unsigned made = 0; made < std::max(count, 1U); ++made) {
            threads_.push_back(std::make_unique<EventThread>(server_));
        }
        socket_.emplace(home(), std::move(socket));
        home().post([this] { start_here(accept_clients()); });
    }

    ~Listener() {
        // Once the socket is closed no thread is dealt another client, so each can be stopped for good.
        std::promise<void> closed;
        const auto is_closed = closed.get_future();
        home().post([this, closed = std::move(closed)]() mutable {
            socket_->interrupt();
            socket_.reset();
            closed.set_value();
        });
        is_closed.wait();

        for (const auto& thread : threads_) thread->begin_stop();
        census_.wait_until_empty(server_.options.stop_grace);
    }

private:
    EventLoop& home() { return accepting_->loop(); }

    Task<> accept_clients() {
        auto readiness = Readiness::Ready;
        while (readiness != Readiness::Interrupted) {
            if (accept_waiting_clients()) {
                readiness = co_await socket_->wait(Interest::Readable);
            } else {
                readiness = co_await socket_->wait(Interest::Nothing, Clock::now() + accept_pause);
            }
        }
    }

    // False when there is no room for more.
    bool accept_waiting_clients() {
        while (true) {
            const bool full = census_.count() >= connection_limit_;
            const bool no_room = full && !may_make_room();
            // Newcomers wait for a connection to be given up, or for one to end. When every connection has been busy
            // with a request for a while, they are told so rather than kept waiting for all of them.
            if (!no_room) busy_since_.reset();
            const bool refusing = no_room && has_been_busy_for_long();
            if (no_room && !refusing) return false;
            auto client = accept_client(socket_->number());
            if (!client) return client.error() == EAGAIN || client.error() == ECONNABORTED;
            if (refusing) {
                refuse_for_now(client->socket);
                continue;
            }
            auto share = share_of(client->address);
            // Closed at once: one client's many connections must not crowd out the others'.
            if (share && share->connections >= server_.options.address_connection_limit) continue;
            if (share) ++share->connections;
            if (full) give_up_first_wait();
            threads_[dealt_++ % threads_.size()]->adopt(std::move(*client), std::move(share), census_.enter());
        }
    }

    // Whether no connection has waited for a request, while all were open, for longer than `busy_grace`.
    bool has_been_busy_for_long() {
        if (first_to_give_up().thread != nullptr) {
            busy_since_.reset();
            return false;
        }
        if (!busy_since_) busy_since_ = Clock::now();
        return Clock::now() - *busy_since_ >= busy_grace;
    }

    std::shared_ptr<AddressShare> share_of(const std::string& address) const {
        const auto& speaks_for_many = server_.options.speaks_for_many;
        if (speaks_for_many && speaks_for_many(address)) return nullptr;
        return server_.addresses->share_of(address);
    }

    // A client that is idle, or slow to send its request, makes room for a new one, or a few clients could keep out
    // all others by sending slowly. Closing it now is what its deadline would do later. A body that keeps its pace
    // goes last.
    void give_up_first_wait() {
        while (auto* thread = first_to_give_up().thread) {
            if (thread->give_up_first_wait()) return;
        }
    }

    // A body is given up only once no other wait has come up for a moment: connections that were just dealt out may
    // not have begun their waits yet.
    bool may_make_room() {
        const auto [thread, first] = first_to_give_up();
        if (thread == nullptr) return false;
        if (first.kind != WaitKind::Body) {
            only_bodies_since_.reset();
            return true;
        }
        if (!only_bodies_since_) only_bodies_since_ = Clock::now();
        return Clock::now() - *only_bodies_since_ >= accept_pause;
    }

    struct Candidate {
        EventThread* thread = nullptr;  // Nothing when none waits.
        RequestWaits::First first{};
    };

    // The connection to give up first of those that wait for a whole request.
    Candidate first_to_give_up() {
        Candidate chosen;
        for (const auto& thread : threads_) {
            const auto first = thread->request_waits().first();
            if (first && (chosen.thread == nullptr || *first < chosen.first)) chosen = {thread.get(), *first};
        }
        return chosen;
    }

    ServerContext server_;
    size_t connection_limit_;
    Census census_;
    std::unique_ptr<EventThread> accepting_;
    std::vector<std::unique_ptr<EventThread>> threads_;
    std::optional<WatchedSocket> socket_;
    size_t dealt_ = 0;
    std::optional<Instant> only_bodies_since_;
    std::optional<Instant> busy_since_;
};

Result<std::unique_ptr<HttpServer>> HttpServer::listen(std::string_view address, Dispatcher dispatcher,
                                                       const ServerOptions& options) {
    auto socket = TRY(open_listening_socket(address));
    const auto port = local_port(socket.number());
    auto listener = std::make_unique<Listener>(std::move(socket), std::move(dispatcher), options);
    return std::unique_ptr<HttpServer>(new HttpServer(std::move(listener), port));
}

HttpServer::HttpServer(std::unique_ptr<Listener> listener, uint16_t port)
    : listener_(std::move(listener)), port_(port) {}

HttpServer::~HttpServer() = default;

void HttpServer::stop() {
    listener_.reset();
}

}  // namespace quenro
