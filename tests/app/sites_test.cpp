#include "app/sites.h"

#include <gtest/gtest.h>

#include "db/projects.h"
#include "db/users.h"
#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

std::optional<std::string> owner_name(AppState& state, std::string_view site) {
    const auto owner = must(site_owner(state, site));
    return owner ? std::optional(owner->name) : std::nullopt;
}

TEST(Sites, AKeptOwnerIsLookedUpAgainOnceTheCoreChanges) {
    const auto scratch = scratch_folder();
    Settings settings;
    settings.data_dir = scratch.path();
    AppState state(std::move(settings));
    const auto anna = must(create_user(state.core_db, "anna", "", Role::Designer));
    const auto bea = must(create_user(state.core_db, "bea", "", Role::Designer));

    EXPECT_EQ(owner_name(state, "tea"), std::nullopt);
    must(insert_site_owner(state.core_db, "tea", anna));
    EXPECT_EQ(owner_name(state, "tea"), "anna");
    EXPECT_EQ(owner_name(state, "tea"), "anna");
    EXPECT_EQ(must(owned_site_db(state, "tea")), designer_db(state, "anna"));

    must(state.core_db.transaction([&]() -> DbResult<> {
        TRY(delete_site_owner(state.core_db, "tea"));
        return insert_site_owner(state.core_db, "tea", bea);
    }));
    EXPECT_EQ(owner_name(state, "tea"), "bea");
    must(delete_site_owner(state.core_db, "tea"));
    EXPECT_EQ(must(owned_site_db(state, "tea")), nullptr);
}

}  // namespace
}  // namespace quenro
