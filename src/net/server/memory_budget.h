#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "base/clock.h"
#include "net/server/address_shares.h"

namespace quenro {

// The memory that all requests and their answers together may hold, and those of one client address; or likewise the
// disk that bodies on their way may take. Shared by every thread.
struct MemoryBudget {
    size_t limit = 0;
    size_t address_limit = 0;
    std::atomic<size_t> used = 0;
    // What the disk leaves room for now, when the budget stands for a disk: it may be less than the limit.
    std::atomic<size_t> room = std::numeric_limits<size_t>::max();
    std::atomic<Instant> room_since{};

    size_t limit_now() const { return std::min(limit, room.load()); }
};

// What a lease may grow into: its part of the budget, or a little beyond the whole of it while what a client has made
// room with, by giving up a body of a client that holds more, is on its way out.
enum class Ceiling : uint8_t { Budget, Overdraft };

// One request's or answer's share of the budget, given back when this goes.
class MemoryLease {
public:
    static constexpr size_t largest_small_share = size_t{64} * 1024;

    // Without an address share, the lease counts against the whole budget only. The share's part is counted in its
    // memory, or in what else the budget stands for.
    explicit MemoryLease(std::shared_ptr<MemoryBudget> budget, std::shared_ptr<AddressShare> share = nullptr,
                         std::atomic<size_t> AddressShare::* part = &AddressShare::memory)
        : budget_(std::move(budget)), share_(std::move(share)), part_(part) {}
    MemoryLease(MemoryLease&&) noexcept = default;
    MemoryLease& operator=(MemoryLease&&) = delete;
    ~MemoryLease();

    // Grows the share to at least `size`, if the budget and the address's part of it allow. A large share can't reach
    // into the budget's last quarter, so a flood of uploads leaves room for ordinary requests.
    [[nodiscard]] bool cover(size_t size, Ceiling ceiling = Ceiling::Budget);
    [[nodiscard]] bool grow(size_t more) { return cover(held_ + more); }
    size_t held() const { return held_; }
    // Gives back what is held beyond `size`.
    void shrink_to(size_t size);
    // Whether `cover` would succeed now; nothing is taken.
    bool could_cover(size_t size) const;
    // Whether the address's own part would allow it, whatever the others hold.
    bool fits_own_share(size_t size) const;
    const AddressShare* share() const { return share_.get(); }

private:
    std::shared_ptr<MemoryBudget> budget_;
    std::shared_ptr<AddressShare> share_;
    std::atomic<size_t> AddressShare::* part_;
    size_t held_ = 0;
};

}  // namespace quenro
