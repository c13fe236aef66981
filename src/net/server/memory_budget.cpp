#include "net/server/memory_budget.h"

namespace quenro {
namespace {

// Shares grow in steps, so that most requests touch the shared counter only once.
constexpr size_t step = 4096;

size_t share_for(size_t size) {
    return (size + step - 1) / step * step;
}

size_t ceiling_for(const MemoryBudget& budget, size_t share) {
    return share <= MemoryLease::largest_small_share ? budget.limit : budget.limit / 4 * 3;
}

}  // namespace

MemoryLease::~MemoryLease() {
    if (budget_) budget_->used -= held_;
}

bool MemoryLease::cover(size_t size) {
    if (size <= held_) return true;

    const size_t share = share_for(size);
    const size_t ceiling = ceiling_for(*budget_, share);
    const size_t growth = share - held_;

    size_t used = budget_->used;
    do {
        if (used + growth > ceiling) return false;
    } while (!budget_->used.compare_exchange_weak(used, used + growth));
    held_ = share;
    return true;
}

bool MemoryLease::could_cover(size_t size) const {
    const size_t share = share_for(size);
    return share <= held_ || budget_->used + (share - held_) <= ceiling_for(*budget_, share);
}

}  // namespace quenro
