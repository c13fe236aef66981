#include "features/assistant/spend_day.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/results.h"
#include "support/scratch.h"

namespace quenro::assistant {
namespace {

TEST(SpendDay, SaysSoWhenItCannotKeepTheTotal) {
    const auto folder = scratch_folder();
    const auto file = folder.path() / "spend.json";
    must(make_folder(file));

    SpendDay spend(file);
    testing::internal::CaptureStderr();
    spend.add(0.25);
    const auto logged = testing::internal::GetCapturedStderr();

    EXPECT_THAT(logged, testing::StartsWith("Quenro: couldn't keep today's AI spend in " + file.native() + ": "));
    EXPECT_EQ(spend.spent_today(), 0.25);

    must(remove_path(file));
    spend.add(0.5);
    EXPECT_EQ(SpendDay(file).spent_today(), 0.75);
}

}  // namespace
}  // namespace quenro::assistant
