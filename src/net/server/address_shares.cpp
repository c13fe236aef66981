#include "net/server/address_shares.h"

#include "net/address.h"

namespace quenro {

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

}  // namespace quenro
