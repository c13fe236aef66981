#include "net/http_server.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include <sys/socket.h>

#include "net/server/event_thread.h"
#include "net/server/listening_socket.h"

namespace quenro {
namespace {

// How long clients wait to be accepted when there is no room for them.
constexpr std::chrono::milliseconds accept_pause{20};
// Of the clients that hold most, how many are looked at for a connection that waits, and so can make room.
constexpr size_t heaviest_looked_at = 32;
// How old that look may be at most when the clients that it found have nothing to give up: a crowd that makes room
// for its own newcomers gives up many connections in a moment.
constexpr std::chrono::milliseconds heaviest_looked_at_anew{1};
// How long every connection may be busy before newcomers are told that the server is.
constexpr std::chrono::seconds busy_grace{1};

// Made whole here, as no connection takes it: the text is that of the other refusals for want of room.
constexpr std::string_view busy_reply =
    "HTTP/1.1 503 Service Unavailable\r\ncontent-type: text/plain; charset=utf-8\r\ncontent-length: 37\r\n"
    "connection: close\r\n\r\nThe server is busy; try again shortly";

// How long and how much of a refused client's connection is read before it is closed.
constexpr std::chrono::seconds linger_limit{5};
constexpr size_t linger_byte_limit = 64 * ServerOptions::kibibyte;

// Answers the clients that there is no room for, without taking their requests. A socket closed with unread bytes is
// reset, and the reset may overtake the answer on its way, so a refused connection is closed only once the client has
// closed its side, or has gone on sending for too long or too much. Lives on the accepting thread.
class Refusals {
public:
    // At most `most_lingering` linger at once.
    Refusals(EventLoop& loop, size_t most_lingering) : loop_(loop), most_lingering_(most_lingering) {}

    void refuse(Descriptor socket) {
        if (lingering_.size() >= most_lingering_) return refuse_at_once(socket);
        start_here(linger(std::move(socket)));
    }

    // Those that linger are closed now.
    void stop() {
        for (auto* socket : std::vector(lingering_.begin(), lingering_.end())) socket->interrupt();
    }

private:
    static void answer(int socket) {
        (void)::send(socket, busy_reply.data(), busy_reply.size(), MSG_NOSIGNAL);
        ::shutdown(socket, SHUT_WR);
    }

    // When too many linger already: what the client has sent so far is read, at least.
    static void refuse_at_once(const Descriptor& socket) {
        std::array<char, 4096> unread{};
        while (::recv(socket.number(), unread.data(), unread.size(), 0) > 0) {
        }
        answer(socket.number());
        while (::recv(socket.number(), unread.data(), unread.size(), 0) > 0) {
        }
    }

    Task<> linger(Descriptor socket) {
        WatchedSocket watched(loop_, std::move(socket));
        lingering_.insert(&watched);
        answer(watched.number());
        const auto deadline = Clock::now() + linger_limit;
        std::string unread;
        for (size_t discarded = 0; discarded <= linger_byte_limit; discarded += std::exchange(unread, {}).size()) {
            if (co_await watched.wait(Interest::Reading, deadline) != Readiness::Ready) break;
            if (watched.take_input(unread) == WatchedSocket::Intake::Ended) break;
        }
        lingering_.erase(&watched);
    }

    EventLoop& loop_;
    size_t most_lingering_;
    std::unordered_set<WatchedSocket*> lingering_;
};

// Counts the open connections of all threads, but for those that have been cut to make room and are about to go.
class Census {
public:
    explicit Census(ClientFiles& files) : files_(files) {}

    // The connection counts until the ticket is dropped.
    std::shared_ptr<void> enter() {
        const std::lock_guard lock(mutex_);
        ++count_;
        ++files_.connections;
        return {this, [](Census* census) { census->leave(); }};
    }

    size_t count() {
        const std::lock_guard lock(mutex_);
        return count_ - std::min(leaving_, count_);
    }

    // A connection has been cut, and leaves soon. Whichever leaves next counts as it.
    void expect_leave() {
        const std::lock_guard lock(mutex_);
        ++leaving_;
    }

    void wait_until_empty(Duration limit) {
        std::unique_lock lock(mutex_);
        emptied_.wait_for(lock, limit, [this] { return count_ == 0; });
    }

private:
    void leave() {
        const std::lock_guard lock(mutex_);
        --files_.connections;
        if (leaving_ > 0) --leaving_;
        if (--count_ == 0) emptied_.notify_all();
    }

    ClientFiles& files_;
    std::mutex mutex_;
    std::condition_variable emptied_;
    size_t count_ = 0;
    size_t leaving_ = 0;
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
          census_(*server_.files),
          accepting_(std::make_unique<EventThread>(server_)),
          refusals_(home(), options.lingering_refusal_limit) {
        // A connection holds a second file only while it receives a large body.
        server_.files->limit =
            options.connection_limit +
            std::min(options.spooled_body_limit, std::numeric_limits<size_t>::max() - options.connection_limit);
        server_.make_room_on_disk = [this](const AddressShare* newcomer) { return make_room_on_disk(newcomer); };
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
            refusals_.stop();
            closed.set_value();
        });
        is_closed.wait();

        for (const auto& thread : threads_) thread->begin_stop();
        census_.wait_until_empty(server_.options.stop_grace);
        const std::lock_guard lock(room_mutex_);
        making_room_ = false;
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
            const size_t connections = census_.count();
            const bool full = connections >= server_.options.connection_limit ||
                              connections + server_.files->spools >= server_.files->limit;
            const bool no_room = full && !may_make_room();
            // Newcomers wait for a connection to be given up, or for one to end. When every connection has been busy
            // with a request for a while, they are told so rather than kept waiting for all of them.
            if (!no_room) busy_since_.reset();
            const bool refusing = no_room && has_been_busy_for_long();
            if (no_room && !refusing) return false;
            auto client = accept_client(socket_->number());
            if (!client) return client.error() == EAGAIN || client.error() == ECONNABORTED;
            if (refusing) {
                refusals_.refuse(std::move(client->socket));
                continue;
            }
            auto share = share_of(client->address);
            // Closed at once: one client's many connections must not crowd out the others'.
            if (share && share->connections >= server_.options.address_connection_limit) continue;
            if (share) {
                ++share->connections;
                ++share->starting;
            }
            if (full && give_up_first_wait()) census_.expect_leave();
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
    // all others by sending slowly. Closing it now is what its deadline would do later. The clients that hold the most
    // connections and memory make room first, so that many slow uploads from a few places can't push out a newcomer
    // that has yet to send its head; among the waits of a client, and of all when none holds much, a body that keeps
    // its pace goes last.
    bool give_up_first_wait() {
        while (true) {
            const auto [thread, client, first, body_only] = first_to_give_up();
            // A wait that goes only in a moment can't be taken yet.
            if (thread == nullptr || first.is_fresh) return false;
            const bool given_up = !client     ? body_only ? thread->give_up_first_body() : thread->give_up_first_wait()
                                      : body_only ? thread->give_up_first_body_of(*client)
                                              : thread->give_up_first_wait_of(*client);
            if (given_up) return true;
        }
    }

    // A body is given up only once every connection that was dealt out, of its client or of all, has begun its wait:
    // one might be about to wait for its head.
    bool may_make_room() {
        const auto [thread, client, first, body_only] = first_to_give_up();
        if (thread == nullptr || first.is_fresh) return false;
        return client || first.kind != WaitKind::Body || std::ranges::none_of(threads_, &EventThread::has_unstarted);
    }

    bool make_room_on_disk(const AddressShare* newcomer) {
        const std::lock_guard lock(room_mutex_);
        if (!making_room_) return false;
        const size_t held = newcomer != nullptr ? newcomer->spooled.load() : 0;
        for (const auto& client : server_.addresses->holding_most_on_disk(heaviest_looked_at)) {
            if (client->spooled <= held) return false;
            for (const auto& thread : threads_) {
                if (thread->give_up_first_body_of(*client)) return true;
            }
        }
        return false;
    }

    // Looking through every client takes a while when there are many, and who holds most changes slowly, so the
    // answer is kept for a moment; or for less, `anew`, when the clients it names have nothing left to give up.
    const std::vector<std::shared_ptr<AddressShare>>& heaviest_clients(bool anew = false) {
        const auto now = Clock::now();
        if (now - heaviest_since_ >= (anew ? heaviest_looked_at_anew : accept_pause)) {
            heaviest_ = server_.addresses->heaviest(heaviest_looked_at);
            heaviest_since_ = now;
        }
        return heaviest_;
    }

    struct Candidate {
        EventThread* thread = nullptr;         // Nothing when none waits.
        std::shared_ptr<AddressShare> client;  // Nothing when the wait is the first of all.
        RequestWaits::First first{};
        bool body_only = false;  // The first body of the client, or of all, goes, whatever the heads.
    };

    // The connection to give up first of those that wait for a whole request.
    Candidate first_to_give_up() {
        Candidate crowds_body;
        Candidate held_back;  // Of a heavy client, whose wait may go only in a moment.
        for (const bool anew : {false, true}) {
            const auto looked_since = heaviest_since_;
            const auto& heaviest = heaviest_clients(anew);
            if (anew && heaviest_since_ == looked_since) break;
            for (const auto& client : heaviest) {
                Candidate chosen;
                for (const auto& thread : threads_) {
                    const auto first = thread->request_waits().first_of(*client);
                    if (first && (chosen.thread == nullptr || *first < chosen.first))
                        chosen = {thread.get(), client, *first};
                }
                if (chosen.thread == nullptr) {
                    if (client->starting > 0 && held_back.thread == nullptr) held_back = about_to_wait(client);
                    continue;
                }
                // The client's connections that have just been dealt out may be about to wait for their heads.
                const bool may_go_last = chosen.first.kind == WaitKind::Body && client->starting > 0;
                if (!may_go_last && !chosen.first.is_fresh) return chosen;
                if (held_back.thread == nullptr) held_back = chosen;
                if (crowds_body.thread == nullptr) crowds_body = first_body_of(client);
            }
        }
        Candidate chosen;
        Candidate oldest_body{.body_only = true};
        for (const auto& thread : threads_) {
            auto& waits = thread->request_waits();
            const auto first = waits.first();
            if (first && (chosen.thread == nullptr || *first < chosen.first)) chosen = {thread.get(), nullptr, *first};
            const auto body = waits.first_body();
            if (body && (oldest_body.thread == nullptr || body->since < oldest_body.first.since))
                oldest_body = {thread.get(), nullptr, *body, true};
        }
        // A crowd whose newcomers keep one of its heads fresh would otherwise make room only from others, such as the
        // idle connection that a browser will use next: its body goes before the wait of a client that holds less.
        const bool of_another =
            chosen.thread != nullptr && !chosen.first.is_fresh && chosen.first.client != crowds_body.client.get();
        if (crowds_body.thread != nullptr && of_another) return crowds_body;
        // So does a body that has waited longer than the idle connection of a client that holds less, when the crowd
        // is of many clients that each hold too little to be among the heaviest: a request that meets its connection
        // closed fails unless it may be sent again, as a save may not.
        const bool lighter_waits_less =
            chosen.thread != nullptr && chosen.first.kind == WaitKind::Head && oldest_body.thread != nullptr &&
            oldest_body.first.client != chosen.first.client && oldest_body.first.since < chosen.first.since &&
            oldest_body.first.held > chosen.first.held;
        if (lighter_waits_less) return oldest_body;
        // While a client that holds more has connections, whose waits go in a moment, one that holds less keeps its
        // own.
        const bool lighter = chosen.thread != nullptr && held_back.thread != nullptr &&
                             chosen.first.client != held_back.client.get() && chosen.first.held < held_back.first.held;
        return lighter ? held_back : chosen;
    }

    // A connection of the client that has just been dealt out, which begins to wait for its head in a moment.
    Candidate about_to_wait(const std::shared_ptr<AddressShare>& client) {
        return {.thread = threads_.front().get(),
                .client = client,
                .first = {.kind = WaitKind::Head,
                          .since = Clock::now(),
                          .is_fresh = true,
                          .client = client.get(),
                          .held = client->held()}};
    }

    Candidate first_body_of(const std::shared_ptr<AddressShare>& client) {
        Candidate chosen{.client = client, .body_only = true};
        for (const auto& thread : threads_) {
            const auto first = thread->request_waits().first_body_of(*client);
            if (first && (chosen.thread == nullptr || *first < chosen.first)) {
                chosen.thread = thread.get();
                chosen.first = *first;
            }
        }
        return chosen;
    }

    ServerContext server_;
    Census census_;
    std::unique_ptr<EventThread> accepting_;
    Refusals refusals_;
    std::vector<std::unique_ptr<EventThread>> threads_;
    std::optional<WatchedSocket> socket_;
    size_t dealt_ = 0;
    std::vector<std::shared_ptr<AddressShare>> heaviest_;
    Instant heaviest_since_{};
    std::optional<Instant> busy_since_;
    std::mutex room_mutex_;
    bool making_room_ = true;  // Until the event threads go.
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
