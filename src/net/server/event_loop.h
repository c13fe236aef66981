#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>

#include "base/clock.h"
#include "base/descriptor.h"

namespace quenro {

// What one event thread runs: posted jobs, and the coroutines that wait on its sockets.
class EventLoop {
public:
    EventLoop();
    ~EventLoop();

    // Returns once `finish` was called and the last socket is gone.
    void run();

    // From any thread. A job that is posted after `run` has returned is dropped.
    void post(std::move_only_function<void()> job);
    void finish();

private:
    friend class WatchedSocket;
    struct Context;
    std::unique_ptr<Context> context_;
};

// `Reading` reads what comes in, to be taken with `take_input`. `Readable` only waits, as for a listening socket.
enum class Interest { Reading, Readable, Writing, Nothing };
enum class Readiness { Ready, TimedOut, Interrupted };

inline constexpr Instant no_deadline = Instant::max();

// A non-blocking socket on which one coroutine at a time can wait. It belongs to its loop's thread.
class WatchedSocket {
    struct State;

public:
    class [[nodiscard]] Wait {
    public:
        Wait(State& state, bool ready) : state_(state), ready_(ready) {}

        bool await_ready() const { return ready_; }
        void await_suspend(std::coroutine_handle<> waiter) const;
        Readiness await_resume() const;

    private:
        State& state_;
        bool ready_;
    };

    // What reading has brought in.
    enum class Intake { Bytes, Nothing, Ended };

    WatchedSocket(EventLoop& loop, Descriptor socket);
    WatchedSocket(const WatchedSocket&) = delete;
    WatchedSocket& operator=(const WatchedSocket&) = delete;
    ~WatchedSocket();

    int number() const { return socket_.number(); }

    // Waiting to read reads: `Ready` means that bytes have come in, or that the socket has ended. The other waits give
    // a hint, and the accept or write may still find that it would block.
    Wait wait(Interest interest, Instant deadline = no_deadline);
    // Appends what has come in since the last call.
    Intake take_input(std::string& input);
    // Whether the last read filled its buffer, and so may have left bytes behind.
    bool may_have_more() const;
    // While a read is under way, the socket must not be read by other means: what it gets might come after what
    // the read gets, and be taken before it.
    bool is_reading() const;
    // Resumes the waiting coroutine, if there is one, before it returns.
    void interrupt();

private:
    Descriptor socket_;
    std::shared_ptr<State> state_;
};

}  // namespace quenro
