#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace quenro {

// A mutex that a thread may take again while it holds it, and that passes, when let go, to the thread that has waited
// longest. A thread that takes it again and again, as a writer of many short transactions does, so keeps out no other
// for longer than it holds it once.
class TakingTurns {
public:
    TakingTurns() = default;
    TakingTurns(const TakingTurns&) = delete;
    TakingTurns& operator=(const TakingTurns&) = delete;

    void lock();
    void unlock();

private:
    // A thread waiting for its turn, on its own stack, so that a thread that lets go wakes that one alone.
    struct Waiting {
        std::thread::id thread;
        std::condition_variable turn;
        bool is_given = false;
    };

    std::mutex mutex_;
    std::thread::id holder_;
    int depth_ = 0;
    std::deque<Waiting*> waiting_;
};

}  // namespace quenro
