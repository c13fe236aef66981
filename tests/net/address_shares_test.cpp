#include "net/server/address_shares.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "net/server/memory_budget.h"
#include "net/server/request_waits.h"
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

// At the connection limit, the clients that hold most make room: their waits for a head go first, then their bodies.
TEST(AddressShares, TheClientThatHoldsMostMakesRoomFirst) {
    constexpr size_t mebibyte = ServerOptions::mebibyte;
    const auto book = std::make_shared<AddressShares>();
    const auto newcomer = book->share_of("192.0.2.1");
    const auto uploader = book->share_of("192.0.2.2");
    const auto hoarder = book->share_of("192.0.2.3");
    newcomer->connections = 1;
    uploader->connections = 3;
    uploader->spooled = 40 * mebibyte;
    hoarder->connections = 30;
    EXPECT_EQ(book->heaviest(8), (std::vector{uploader, hoarder}));
    EXPECT_EQ(book->heaviest(1), (std::vector{uploader}));

    RequestWaits waits;
    std::vector<RequestWait> places(4);
    const auto alive = std::make_shared<int>(0);  // Stands for the connections, which need only be alive.
    const std::pair<const AddressShare*, WaitKind> entered[] = {{newcomer.get(), WaitKind::Head},
                                                                {hoarder.get(), WaitKind::Body},
                                                                {hoarder.get(), WaitKind::Body},
                                                                {hoarder.get(), WaitKind::Head}};
    for (size_t index = 0; index < places.size(); ++index) {
        places[index].client = entered[index].first;
        places[index].connection = std::shared_ptr<Connection>(alive, nullptr);
        waits.enter(places[index], entered[index].second);
    }
    EXPECT_FALSE(waits.first_of(*uploader));
    EXPECT_EQ(waits.first_of(*hoarder)->kind, WaitKind::Head);
    // A head may be on its way to a connection that was just accepted, so none is given up at once, nor a body in
    // its place.
    EXPECT_TRUE(waits.first_of(*hoarder)->is_fresh);
    EXPECT_TRUE(waits.take_first_of(*hoarder).expired());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(waits.first_of(*hoarder)->is_fresh);
    for (const size_t expected : {3, 1, 2}) {
        EXPECT_FALSE(waits.take_first_of(*hoarder).expired());
        EXPECT_TRUE(waits.was_given_up(places[expected])) << expected;
    }
    EXPECT_TRUE(waits.take_first_of(*hoarder).expired());
    EXPECT_FALSE(waits.was_given_up(places[0]));
    EXPECT_EQ(waits.first()->kind, WaitKind::Head);
    for (auto& place : places) waits.leave(place);
}

}  // namespace
}  // namespace quenro
