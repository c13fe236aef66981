/*
 * Keeps one share of counters per client network, so that connections from the same client add up,
 * and ranks clients by what they hold. The map has only weak pointers: the holders keep a share
 * alive, and its deleter removes the entry. One mutex guards the map, while the counters are
 * atomics that are read without it.
 */
#include "net/server/address_shares.h"

#include <algorithm>
#include <ranges>

#include "net/address.h"

namespace quenro {

size_t AddressShare::weight() const {
    // Rounds down: three connections and 2.5 MiB of memory give 5.
    return held() / connection_weight;
}

size_t AddressShare::held() const {
    return connections * connection_weight + memory + spooled;
}

// The book must itself be owned by a `shared_ptr`, because each share's deleter keeps it alive
// until that share is gone.
std::shared_ptr<AddressShare> AddressShares::share_of(std::string_view peer_address) {
    const auto address = client_network(peer_address);
    const std::lock_guard lock(mutex_);
    if (auto share = shares_[address].lock()) return share;

    // The last holder forgets the address, unless it has been given a share anew meanwhile.
    std::shared_ptr<AddressShare> share(new AddressShare, [book = shared_from_this(), address](AddressShare* gone) {
        {
            const std::lock_guard lock(book->mutex_);
            const auto found = book->shares_.find(address);
            if (found != book->shares_.end() && found->second.expired()) book->shares_.erase(found);
        }
        delete gone;
    });
    shares_[address] = share;
    return share;
}

std::vector<std::shared_ptr<AddressShare>> AddressShares::heaviest(size_t count) {
    // A client with a single connection weighs zero here, which `top` leaves out.
    return top(count, [](const AddressShare& share) { return share.connections > 1 ? share.weight() : 0; });
}

std::vector<std::shared_ptr<AddressShare>> AddressShares::holding_most_on_disk(size_t count) {
    return top(count, [](const AddressShare& share) { return share.spooled.load(); });
}

template <class Weigh>
std::vector<std::shared_ptr<AddressShare>> AddressShares::top(size_t count, Weigh weigh) {
    // Shares are let go only once the lock is: the last of one would take it again to forget its address.
    std::vector<std::shared_ptr<AddressShare>> alive;
    {
        const std::lock_guard lock(mutex_);
        alive.reserve(shares_.size());
        for (const auto& [address, held] : shares_) {
            if (auto share = held.lock()) alive.push_back(std::move(share));
        }
    }
    std::vector<std::pair<size_t, std::shared_ptr<AddressShare>>> weighed;
    for (auto& share : alive) {
        // Weighed once and stored, since the counters may change while the sort compares.
        if (const size_t weight = weigh(*share); weight > 0) weighed.emplace_back(weight, std::move(share));
    }
    // The sorted part can't reach past the end, so asking for 5 of 3 clients gives 3.
    count = std::min(count, weighed.size());
    std::ranges::partial_sort(weighed, weighed.begin() + static_cast<ptrdiff_t>(count), std::ranges::greater{},
                              &decltype(weighed)::value_type::first);
    std::vector<std::shared_ptr<AddressShare>> chosen;
    for (auto& [weight, share] : weighed | std::views::take(count)) chosen.push_back(std::move(share));
    return chosen;
}

}  // namespace quenro
