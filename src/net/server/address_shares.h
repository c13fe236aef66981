#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quenro {

// What the connections of one client hold together, so that one client can't take what all others need.
struct AddressShare {
    std::atomic<size_t> connections = 0;
    std::atomic<size_t> memory = 0;
    std::atomic<size_t> spooled = 0;   // Of bodies that wait on disk for the rest of them.
    std::atomic<size_t> starting = 0;  // Connections accepted that have yet to begin their wait for a request.

    // A connection weighs as much as a mebibyte held.
    static constexpr size_t connection_weight = size_t{1} << 20U;

    // How much the client holds, in mebibytes, to tell who must make room first.
    size_t weight() const;
    // The same in bytes, which also tells apart clients of as many connections.
    size_t held() const;
};

// The shares of the clients that have connections. Each lasts while a connection, request or answer holds it, and
// may outlive the server.
class AddressShares : public std::enable_shared_from_this<AddressShares> {
public:
    // All addresses of one client, as `client_network` tells them, have one share.
    std::shared_ptr<AddressShare> share_of(std::string_view peer_address);
    // The clients that hold more than one connection, heaviest first, at most `count` of them.
    std::vector<std::shared_ptr<AddressShare>> heaviest(size_t count);
    // The clients that hold most of the disk for bodies, those that hold most first, at most `count` of them.
    std::vector<std::shared_ptr<AddressShare>> holding_most_on_disk(size_t count);

private:
    // Those with most by `weigh`, which gives none to those left out.
    template <class Weigh>
    std::vector<std::shared_ptr<AddressShare>> top(size_t count, Weigh weigh);

    std::mutex mutex_;
    std::unordered_map<std::string, std::weak_ptr<AddressShare>> shares_;
};

}  // namespace quenro
