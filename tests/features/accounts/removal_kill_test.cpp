// An account's removal, killed at each step that makes it durable: after the restart the account is there with all
// it had, or gone with nothing of it left but the copy that the admin keeps.

#include <gmock/gmock.h>

#include "db/projects.h"
#include "db/settings.h"
#include "features/accounts/account_requests.h"
#include "support/kill_at_each_call.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Object;

class KilledRemoval : public testing::Test {
protected:
    // anna, with two projects, one on line at a domain of its own and as the front page, a Stripe key, and a customer
    // signed in to her shop.
    void give_anna_all_she_had() {
        anna = server.account("anna");
        publish_site(server, anna, "menu");
        save_site(server, anna, "draft", small_site("Draft"));
        server.call(anna, put("/api/me", Object{{"stripe", "sk_live_1"}}));
        const Object zoe{{"email", "zoe@example.com"}, {"name", "Zoe"}, {"password", "secret"}};
        customer = server.call(post("/api/shop/menu/join", zoe))["t"].string_or();
        must(core()->execute("INSERT INTO domains VALUES ('menu.example', 'anna/menu', ?1)", {anna.id}));
        must(set_setting(*core(), "home", "anna/menu"));
    }

    std::unique_ptr<CoreDb> core() const { return server.core_db(); }
    std::string domains() const {
        return must(core()->select_text("SELECT GROUP_CONCAT(domain || ' ' || site) FROM domains")).value_or("");
    }
    // The files of the data folder, apart from the backups, that lie in a folder made to be thrown away or that
    // belong to anna.
    std::vector<std::string> files_left(std::string_view part) const {
        std::vector<std::string> found;
        for (const auto& file : list_files_below(server.data_dir())) {
            const auto path = file.lexically_relative(server.data_dir()).string();
            if (!path.starts_with("backups/") && path.contains(part)) found.push_back(path);
        }
        return found;
    }
    std::vector<Path> copies() const { return list_folder(server.data_dir() / "removed-designers"); }

    // Tells whether anna is there, after checking that she is there whole or gone whole.
    bool expect_whole_or_gone() const {
        const auto me = server.send(anna, get("/api/me"));
        const bool whole = me.status == 200;
        SCOPED_TRACE(whole ? "whole" : "gone");
        EXPECT_EQ(me.status, whole ? 200 : 401);
        EXPECT_EQ(server.send(get("/sites/anna/menu/")).status, whole ? 200 : 404);
        EXPECT_EQ(server.send(get("/sites/anna/")).body.contains("/sites/anna/menu/"), whole) << "the list of sites";
        EXPECT_EQ(domains(), whole ? "menu.example anna/menu" : "");
        EXPECT_EQ(must(get_setting(*core(), "home")), whole ? std::optional<std::string>("anna/menu") : std::nullopt);
        EXPECT_EQ(is_folder(server.data_dir() / "designers/anna"), whole);
        EXPECT_EQ(server.send(get("/api/shop/menu/me?t=" + customer)).status, whole ? 200 : 401);
        EXPECT_THAT(files_left("/.tmp-"), testing::IsEmpty());
        if (whole) {
            EXPECT_EQ(json_of(me)["stripe"], "live");
            EXPECT_EQ(server.call(anna, get("/api/projects"))["count"], 2);
        }
        return whole;
    }

    KillSwitch kill;
    TestServer server{{.environment = kill.environment()}};
    const Account admin = server.admin();
    Account anna;
    std::string customer;
};

TEST_F(KilledRemoval, ByTheOwnerLeavesTheAccountWholeOrNothingOfIt) {
    give_anna_all_she_had();
    const auto calls = kill_at_each_call(server, kill,
                                         {.ask =
                                              [&] {
                                                  auto request =
                                                      put("/api/me", Object{{"password", TestServer::password}});
                                                  request.method = "DELETE";
                                                  return server.send(anna, request);
                                              },
                                          .check =
                                              [&] {
                                                  if (expect_whole_or_gone()) return;
                                                  EXPECT_THAT(files_left("anna"), testing::IsEmpty());
                                                  give_anna_all_she_had();
                                              }});
    EXPECT_GT(calls, 3);
}

TEST_F(KilledRemoval, ByTheAdminLeavesTheDesignerWholeOrHerFolderAmongTheRemoved) {
    give_anna_all_she_had();
    const auto calls =
        kill_at_each_call(server, kill,
                          {.ask = [&] { return server.send(admin, del(fmt::format("/api/users/{}", anna.id))); },
                           .check =
                               [&] {
                                   const bool whole = expect_whole_or_gone();
                                   const auto kept = copies();
                                   ASSERT_EQ(kept.size(), whole ? 0 : 1);
                                   if (whole) return;
                                   const auto core = server.core_db();
                                   DesignerDb copy(kept[0] / "data.db", *core);
                                   EXPECT_EQ(project_name(copy, "menu"), "Menu");
                                   EXPECT_EQ(project_name(copy, "draft"), "Draft");
                                   must(remove_path(kept[0]));
                                   give_anna_all_she_had();
                               }});
    EXPECT_GT(calls, 3);
}

}  // namespace
}  // namespace quenro
