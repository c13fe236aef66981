/*
 * Checks how long a cloud link stays confirmed once it is offline: 600 seconds counted from the
 * Ok, so the Offline recorded at 300 doesn't extend it.
 */
#include "app/cloud_link_state.h"

#include <gtest/gtest.h>

namespace quenro {
namespace {

TEST(CloudLinkState, AConfirmationLastsTenMinutesOfBeingOffline) {
    constexpr int64_t confirmed_at = 1'700'000'000;
    CloudLinkState link;
    link.record(LinkStatus::Ok, confirmed_at);
    link.record(LinkStatus::Offline, confirmed_at + 300);

    EXPECT_EQ(link.status(), LinkStatus::Offline);
    EXPECT_TRUE(link.is_confirmed(confirmed_at + 600));
    EXPECT_FALSE(link.is_confirmed(confirmed_at + 601));
}

}  // namespace
}  // namespace quenro
