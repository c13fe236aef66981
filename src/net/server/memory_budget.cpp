/*
 * Counts what leases hold in atomic counters, without a lock. A lease rounds its size up to whole
 * steps, takes the growth from the budget and then from its address share, if any, and records it
 * as held only once neither has refused.
 */
#include "net/server/memory_budget.h"

namespace quenro {
namespace {

// Shares grow in steps, so that most requests touch the shared counter only once.
constexpr size_t step = 4096;

// 1 byte takes 4096, 4097 take 8192, and 0 takes nothing.
size_t share_for(size_t size) {
    return (size + step - 1) / step * step;
}

size_t ceiling_for(const MemoryBudget& budget, size_t share) {
    const size_t limit = budget.limit_now();
    return share <= MemoryLease::largest_small_share ? limit : limit / 4 * 3;
}

// Adds `growth` to `used` unless that would pass `ceiling`.
bool take(std::atomic<size_t>& used, size_t growth, size_t ceiling) {
    // A failed exchange reloads `seen`, so the ceiling is checked again against what other threads
    // have taken meanwhile.
    size_t seen = used;
    do {
        if (seen + growth > ceiling) return false;
    } while (!used.compare_exchange_weak(seen, seen + growth));
    return true;
}

}  // namespace

MemoryLease::~MemoryLease() {
    // A moved-from lease keeps its old `held_` but has null pointers, so it gives nothing back.
    if (budget_) budget_->used -= held_;
    if (share_) ((*share_).*part_) -= held_;
}

bool MemoryLease::cover(size_t size, Ceiling ceiling) {
    if (size <= held_) return true;

    const size_t share = share_for(size);
    const size_t growth = share - held_;
    const size_t limit = budget_->limit_now();
    const size_t most = ceiling == Ceiling::Budget ? ceiling_for(*budget_, share) : limit + limit / 16;
    if (!take(budget_->used, growth, most)) return false;
    if (share_ && !take((*share_).*part_, growth, budget_->address_limit)) {
        // Undone here, or the budget would go on counting bytes that no lease gives back.
        budget_->used -= growth;
        return false;
    }
    held_ = share;
    return true;
}

void MemoryLease::shrink_to(size_t size) {
    const size_t share = share_for(size);
    if (share >= held_) return;
    const size_t freed = held_ - share;
    budget_->used -= freed;
    if (share_) ((*share_).*part_) -= freed;
    held_ = share;
}

bool MemoryLease::could_cover(size_t size) const {
    const size_t share = share_for(size);
    if (share <= held_) return true;
    const size_t growth = share - held_;
    // The counters are only read, so a later `cover` can still fail.
    return budget_->used + growth <= ceiling_for(*budget_, share) &&
           (!share_ || (*share_).*part_ + growth <= budget_->address_limit);
}

bool MemoryLease::fits_own_share(size_t size) const {
    const size_t share = share_for(size);
    return share <= held_ || !share_ || (*share_).*part_ + (share - held_) <= budget_->address_limit;
}

}  // namespace quenro
