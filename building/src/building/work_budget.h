#pragma once

#include <cstddef>

namespace quenro::building {

// Bounds a loop whose length a drawing decides. A few lines of nested blocks can stand for billions of items, so the
// size of the file bounds nothing.
class WorkBudget {
public:
    explicit WorkBudget(std::size_t units) : left_(units) {}

    // Takes `units` from what is left. The first refusal is final.
    [[nodiscard]] bool spend(std::size_t units = 1) {
        exhausted_ = exhausted_ || units > left_;
        if (!exhausted_) left_ -= units;
        return !exhausted_;
    }

private:
    std::size_t left_;
    bool exhausted_ = false;
};

}  // namespace quenro::building
