#pragma once

#include <atomic>
#include <memory>

namespace quenro::assistant {

// Lets a fixed number of jobs run at once. There is no queue. For any number of threads.
class Permits {
    struct GiveBack {
        void operator()(Permits* permits) const { ++permits->free_; }
    };

public:
    // Given back when it goes.
    using Permit = std::unique_ptr<Permits, GiveBack>;

    explicit Permits(int count) : free_(count) {}

    // Null when none is free.
    [[nodiscard]] Permit try_take() {
        for (int free = free_; free > 0;) {
            if (free_.compare_exchange_weak(free, free - 1)) return Permit(this);
        }
        return nullptr;
    }

private:
    std::atomic<int> free_;
};

}  // namespace quenro::assistant
