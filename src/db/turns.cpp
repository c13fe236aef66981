#include "db/turns.h"

namespace quenro {

void TakingTurns::lock() {
    const auto me = std::this_thread::get_id();
    std::unique_lock guard(mutex_);
    if (holder_ == me) {
        ++depth_;
        return;
    }
    if (holder_ == std::thread::id()) {
        holder_ = me;
        depth_ = 1;
        return;
    }
    Waiting waiting{.thread = me};
    waiting_.push_back(&waiting);
    waiting.turn.wait(guard, [&] { return waiting.is_given; });
    depth_ = 1;
}

void TakingTurns::unlock() {
    const std::lock_guard guard(mutex_);
    if (--depth_ > 0) return;
    if (waiting_.empty()) {
        holder_ = std::thread::id();
        return;
    }
    // Handed over here, so that the thread letting go can't take it back before the one woken runs. It is woken under
    // the guard, since its record is gone once it sees its turn.
    auto* next = waiting_.front();
    waiting_.pop_front();
    holder_ = next->thread;
    next->is_given = true;
    next->turn.notify_one();
}

}  // namespace quenro
