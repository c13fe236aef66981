#pragma once

#include <coroutine>
#include <functional>
#include <memory>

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

enum class Interest { Reading, Writing, Nothing };
enum class Readiness { Ready, TimedOut, Interrupted };

inline constexpr Instant no_deadline = Instant::max();

// A non-blocking socket on which one coroutine at a time can wait. It belongs to its loop's thread.
class WatchedSocket {
    struct State;

public:
    class [[nodiscard]] Wait : public std::suspend_always {
    public:
        explicit Wait(State& state) : state_(state) {}

        void await_suspend(std::coroutine_handle<> waiter) const;
        Readiness await_resume() const;

    private:
        State& state_;
    };

    WatchedSocket(EventLoop& loop, Descriptor socket);
    WatchedSocket(const WatchedSocket&) = delete;
    WatchedSocket& operator=(const WatchedSocket&) = delete;
    ~WatchedSocket();

    int number() const { return socket_.number(); }

    // `Ready` is a hint: the read or write may still find that it would block.
    Wait wait(Interest interest, Instant deadline = no_deadline);
    // Resumes the waiting coroutine, if there is one, before it returns.
    void interrupt();

private:
    Descriptor socket_;
    std::shared_ptr<State> state_;
};

}  // namespace quenro
