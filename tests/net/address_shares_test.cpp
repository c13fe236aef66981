#include "net/server/address_shares.h"

#include <gtest/gtest.h>

#include "net/server/memory_budget.h"
#include "net/server_options.h"

namespace quenro {
namespace {

TEST(AddressShares, AClientsAddressesHaveOneShare) {
    const auto book = std::make_shared<AddressShares>();
    const struct {
        std::string_view one;
        std::string_view other;
        bool shared;
    } cases[] = {
        {"127.0.0.1", "127.0.0.2", true},        {"127.0.0.1", "::1", true},
        {"::ffff:192.0.2.7", "192.0.2.7", true}, {"2001:db8:1:2::5", "[2001:db8:1:2:ffff::9]:443", true},
        {"192.0.2.7", "192.0.2.8", false},       {"2001:db8:1:2::5", "2001:db8:1:3::5", false},
        {"127.0.0.1", "192.0.2.7", false},
    };
    for (const auto& [one, other, shared] : cases) {
        const auto first = book->share_of(one);
        EXPECT_EQ(first == book->share_of(other), shared) << one << " and " << other;
    }
}

// An IPv6 client that spreads its uploads over the addresses of its network is held to one share, and a client of
// another network still has room.
TEST(AddressShares, AnIpv6NetworkIsHeldToOneShareOfMemory) {
    constexpr size_t mebibyte = ServerOptions::mebibyte;
    const auto budget = std::make_shared<MemoryBudget>(16 * mebibyte, 4 * mebibyte);
    const auto book = std::make_shared<AddressShares>();

    std::vector<MemoryLease> held;
    for (const auto* address : {"2001:db8:1:2::1", "2001:db8:1:2::2"}) {
        ASSERT_TRUE(held.emplace_back(budget, book->share_of(address)).cover(2 * mebibyte)) << address;
    }
    MemoryLease more(budget, book->share_of("2001:db8:1:2::3"));
    EXPECT_FALSE(more.cover(mebibyte));
    MemoryLease neighbour(budget, book->share_of("2001:db8:1:3::1"));
    EXPECT_TRUE(neighbour.cover(3 * mebibyte));

    held.clear();
    EXPECT_TRUE(more.cover(mebibyte));
}

}  // namespace
}  // namespace quenro
