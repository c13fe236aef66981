#include "app/limits.h"

#include <gtest/gtest.h>

namespace quenro {
namespace {

TEST(Limits, AClientIsItsNetworkWithinAWiderOne) {
    const struct {
        std::string forwarded_for;
        std::string network;
        std::string wider;
    } cases[] = {
        {.forwarded_for = "2001:db8:1:2::9", .network = "2001:db8:1:2::/64", .wider = "2001:db8:1::/48"},
        {.forwarded_for = "[2001:db8:1:2:3:4:5:6]:443", .network = "2001:db8:1:2::/64", .wider = "2001:db8:1::/48"},
        {.forwarded_for = "2001:db8::1", .network = "2001:db8::/64", .wider = "2001:db8:0::/48"},
        {.forwarded_for = "198.51.100.1", .network = "198.51.100.1", .wider = ""},
        {.forwarded_for = "::ffff:198.51.100.1", .network = "198.51.100.1", .wider = ""},
        {.forwarded_for = "127.0.0.5", .network = "loopback", .wider = ""},
    };
    for (const auto& [forwarded_for, network, wider] : cases) {
        const auto key = client_count(limits::orders, {{"x-forwarded-for", forwarded_for}}, "cafe");
        EXPECT_EQ(key.network, network) << forwarded_for;
        EXPECT_EQ(key.wider_network, wider) << forwarded_for;
        EXPECT_EQ(key.name, "order cafe " + network);
    }
    EXPECT_EQ(client_count(limits::reset_mails, {}).name, "forgot local");
    EXPECT_EQ(shared_count(limits::cloud_sign_ins).name, "cloud-sign-in everyone");
}

}  // namespace
}  // namespace quenro
