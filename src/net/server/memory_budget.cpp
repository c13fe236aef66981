#include "net/server/memory_budget.h"

namespace quenro {
namespace {

// Shares grow in steps, so that most requests touch the shared counter only once.
constexpr size_t step = 4096;

}  // namespace

MemoryLease::~MemoryLease() {
    if (budget_) budget_->used -= held_;
}

bool MemoryLease::cover(size_t size) {
    if (size <= held_) return true;

    const size_t share = (size + step - 1) / step * step;
    const size_t ceiling = share <= largest_small_share ? budget_->limit : budget_->limit / 4 * 3;
    const size_t growth = share - held_;

    size_t used = budget_->used;
    do {
        if (used + growth > ceiling) return false;
    } while (!budget_->used.compare_exchange_weak(used, used + growth));
    held_ = share;
    return true;
}

}  // namespace quenro
