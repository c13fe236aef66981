// A request reads its account, and may write long after the account has changed.

#include <gtest/gtest.h>

#include "app/sites.h"
#include "db/settings.h"
#include "db/users.h"
#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

class StaleRequest : public testing::Test {
protected:
    TemporaryFolder folder = scratch_folder();
    AppState state{{.data_dir = folder.path()}};
    const int64_t anna = must(create_user(state.core_db, "anna", "old hash", Role::Designer));
};

TEST_F(StaleRequest, LeavesNothingForTheNextAccount) {
    must(delete_user_rows(state.core_db, anna));
    EXPECT_FALSE(set_setting(*designer_db(state, "anna"), "stripe", "sk_live_1"));
    EXPECT_FALSE(is_folder(state.designers.folder_of("anna")));

    const auto next_anna = must(create_user(state.core_db, "anna", "hash", Role::Designer));
    EXPECT_FALSE(set_setting(*user_db(state, anna), "stripe", "sk_live_1"));
    EXPECT_TRUE(set_setting(*user_db(state, next_anna), "stripe", "sk_live_2"));
}

TEST_F(StaleRequest, CannotUseAPasswordThatWasResetMeanwhile) {
    const auto checked = must(user_by_id(state.core_db, anna)).value();
    must(set_password_end_sessions(state.core_db, anna, "new hash"));

    EXPECT_FALSE(must(insert_session_for(state.core_db, "token", checked)));
    EXPECT_FALSE(must(replace_password(state.core_db, checked, "a thief's hash")));
    EXPECT_FALSE(must(user_by_session(state.core_db, "token")));
    EXPECT_EQ(must(user_by_id(state.core_db, anna)).value().hash, "new hash");
}

}  // namespace
}  // namespace quenro
