#include "net/server/event_loop.h"

#include <array>
#include <utility>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "base/log.h"

namespace quenro {

namespace asio = boost::asio;

struct EventLoop::Context {
    static constexpr int one_thread = 1;

    asio::io_context io{one_thread};
    asio::executor_work_guard<asio::io_context::executor_type> keep_running = asio::make_work_guard(io);
    // Asio opens its own descriptors for the first timer or socket. Better now than when none are left.
    asio::steady_timer first_user{io};
};

EventLoop::EventLoop() : context_(std::make_unique<Context>()) {}

EventLoop::~EventLoop() = default;

void EventLoop::run() {
    while (!context_->io.stopped()) {
        try {
            context_->io.run();
        } catch (const std::exception& error) {
            log_failure("a job of an event thread failed: {}", error.what());
        }
    }
}

void EventLoop::post(std::move_only_function<void()> job) {
    asio::post(context_->io, std::move(job));
}

void EventLoop::finish() {
    post([this] { context_->keep_running.reset(); });
}

// Asio's waits are never cancelled while the socket lives: one that ends when nobody cares is ignored, and one that is
// still pending serves the next waiter. So a busy connection sets its timer once a minute, not once a request.
//
// Reading is a read, not a wait for readiness: Asio registers a socket for a wait anew each time, but leaves it
// registered for reads. What a read brings in waits in `landing` until it is taken.
struct WatchedSocket::State : std::enable_shared_from_this<State> {
    // Enough for most request heads; a read that fills it is followed by another.
    static constexpr size_t landing_size = 2048;

    using Socket = asio::posix::basic_stream_descriptor<asio::io_context::executor_type>;

    State(asio::io_context& io, int number) : socket(io, number), timer(io) {}

    void resume(Readiness why) {
        if (!waiter) return;
        outcome = why;
        std::exchange(waiter, nullptr).resume();
    }

    void watch(Socket::wait_type type, bool& watching) {
        if (std::exchange(watching, true)) return;
        socket.async_wait(type, [self = shared_from_this(), &watching, watched = interest](boost::system::error_code) {
            watching = false;
            if (self->interest == watched) self->resume(Readiness::Ready);
        });
    }

    void read() {
        if (std::exchange(reading, true)) return;
        socket.async_read_some(asio::buffer(landing),
                               [self = shared_from_this()](boost::system::error_code error, size_t count) {
                                   self->reading = false;
                                   self->landed = error ? 0 : count;
                                   self->filled = self->landed == landing_size;
                                   self->ended = static_cast<bool>(error);
                                   if (self->interest == Interest::Reading) self->resume(Readiness::Ready);
                               });
    }

    bool has_intake() const { return landed > 0 || ended; }

    void set_alarm() {
        if (deadline >= alarm) return;
        alarm = deadline;
        timer.expires_at(alarm);
        timer.async_wait([self = shared_from_this()](boost::system::error_code replaced) {
            if (!replaced) self->ring();
        });
    }

    void ring() {
        alarm = no_deadline;
        if (!waiter) return;
        if (Clock::now() >= deadline) {
            resume(Readiness::TimedOut);
        } else {
            set_alarm();
        }
    }

    Socket socket;
    asio::steady_timer timer;
    bool watching_reads = false;
    bool watching_writes = false;
    bool reading = false;
    bool ended = false;
    bool filled = false;
    size_t landed = 0;
    std::array<char, landing_size> landing;
    Instant alarm = no_deadline;

    std::coroutine_handle<> waiter;
    Interest interest = Interest::Nothing;
    Instant deadline = no_deadline;
    Readiness outcome = Readiness::Ready;
};

void WatchedSocket::Wait::await_suspend(std::coroutine_handle<> waiter) const {
    if (state_.interest == Interest::Reading) state_.read();
    if (state_.interest == Interest::Readable) state_.watch(State::Socket::wait_read, state_.watching_reads);
    if (state_.interest == Interest::Writing) state_.watch(State::Socket::wait_write, state_.watching_writes);
    state_.set_alarm();
    state_.waiter = waiter;
}

Readiness WatchedSocket::Wait::await_resume() const {
    return ready_ ? Readiness::Ready : state_.outcome;
}

WatchedSocket::WatchedSocket(EventLoop& loop, Descriptor socket)
    : socket_(std::move(socket)), state_(std::make_shared<State>(loop.context_->io, socket_.number())) {}

WatchedSocket::~WatchedSocket() {
    state_->timer.cancel();
    state_->socket.release();
}

WatchedSocket::Wait WatchedSocket::wait(Interest interest, Instant deadline) {
    state_->interest = interest;
    state_->deadline = deadline;
    return {*state_, interest == Interest::Reading && state_->has_intake()};
}

WatchedSocket::Intake WatchedSocket::take_input(std::string& input) {
    if (state_->landed > 0) {
        input.append(state_->landing.data(), std::exchange(state_->landed, 0));
        return Intake::Bytes;
    }
    return state_->ended ? Intake::Ended : Intake::Nothing;
}

bool WatchedSocket::may_have_more() const {
    return state_->filled && !state_->reading;
}

bool WatchedSocket::is_reading() const {
    return state_->reading;
}

void WatchedSocket::interrupt() {
    state_->resume(Readiness::Interrupted);
}

}  // namespace quenro
