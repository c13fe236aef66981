// A connect to the cloud killed at each step that makes it durable: after the restart the copy is linked, or it is as
// it was before the connect began, and its owner can start anew without losing a save to what the connect left.

#include <gmock/gmock.h>

#include "app/cloud_link_state.h"
#include "db/users.h"
#include "features/cloud/copies.h"
#include "support/kill_at_each_call.h"

namespace quenro::cloud {
namespace {

ServerSetup killable_copy_of(std::string cloud_url, const KillSwitch& kill) {
    auto setup = self_hosted_copy_of(std::move(cloud_url));
    setup.environment.merge(kill.environment());
    return setup;
}

// The ids come in the order in which the server lists them, so a caller that expects several
// should match them in any order.
std::vector<std::string> project_ids_of(const TestServer& server, const Account& account) {
    std::vector<std::string> ids;
    for (const auto& project : server.call(account, get("/api/projects"))["projects"].items()) {
        ids.push_back(project["id"].string_or());
    }
    return ids;
}

TEST(KilledConnect, MakesTheLinkOrLeavesNothingToStartAnewWith) {
    // The cloud is made once and serves every run; only the copy is emptied between kills. One
    // site is published and one is not, so a link counts as whole only with both.
    TestServer cloud;
    const auto in_the_cloud = cloud.account("anna");
    publish_site(cloud, in_the_cloud, "tea", small_site("Tea"));
    save_site(cloud, in_the_cloud, "draft", small_site("Draft"));

    KillSwitch kill;
    TestServer copy(killable_copy_of(cloud.url(), kill));
    const auto calls = kill_at_each_call(
        copy, kill,
        {.prepare =
             [&] {
                 // The copy must be down before its files go, or it would still hold its databases
                 // open. Starting it on the empty folder gives each run the same beginning.
                 copy.stop(SIGTERM);
                 for (const auto& path : list_folder(copy.data_dir())) must(remove_path(path));
                 copy.start();
             },
         .ask = [&] { return copy.send(connect()); },
         .check =
             [&] {
                 // Whether an account exists decides which of the two outcomes must hold in full;
                 // nothing in between passes.
                 const bool linked = must(has_users(*copy.core_db()));
                 SCOPED_TRACE(linked ? "linked" : "not begun");
                 if (linked) {
                     // The killed connect may never have delivered its cookie, so the session
                     // comes from a login with the account's password.
                     const auto anna = signed_in_by(
                         copy, post("/api/login", Object{{"name", "anna"}, {"password", TestServer::password}}));
                     EXPECT_THAT(project_ids_of(copy, anna), testing::UnorderedElementsAre("tea", "draft"));
                     EXPECT_EQ(copy.send(get("/sites/anna/tea/")).status, 200);
                     EXPECT_EQ(must(get_setting(*copy.core_db(), "home")), "anna/tea");
                     EXPECT_EQ(copy.call(post("/api/cloud/check"))["state"], "ok");
                     return;
                 }
                 EXPECT_THAT(list_files_below(copy.data_dir() / "designers"), testing::IsEmpty());
                 EXPECT_EQ(must(get_setting(*copy.core_db(), cloud_token_key)), std::nullopt);

                 // The new account takes the very name that the connect would have made, so
                 // anything left under that name would get in its way. The restart after the save
                 // gives leftovers their chance to replace the saved site.
                 const auto anna = signed_in_by(
                     copy, post("/api/cloud/fresh",
                                Object{{"name", "anna"}, {"password", "long enough"}, {"code", setup_code}}));
                 save_site(copy, anna, "mine", small_site("Mine"));
                 copy.restart();
                 EXPECT_THAT(project_ids_of(copy, anna), testing::ElementsAre("mine"));
                 EXPECT_NE(copy.call(post("/api/cloud/check"))["state"], "ok");
             }});
    // With too few calls counted, the kills would have hardly touched the connect and the checks
    // above would prove little.
    EXPECT_GT(calls, 3);
}

}  // namespace
}  // namespace quenro::cloud
