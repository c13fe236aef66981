/*
 * Checks the admin's configuration, the site shown at the root and the downloads through HTTP
 * requests, each test on a server of its own. Configuration goes in by a PUT of only the keys to
 * change, and its effects are then read back through the configuration itself, through saves that
 * a limit refuses and through served pages. Two tests also reach below HTTP, into the settings
 * table or the data folder, to set up states that requests alone wouldn't give.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "db/settings.h"
#include "support/results.h"
#include "support/test_server.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Object;
using testing::HasSubstr;
using testing::Not;

TestRequest configure(const Object& changes) {
    return put("/api/config", changes);
}

TEST(Config, TheAdminChangesAllThatIsGivenOrNothing) {
    TestServer server({.environment = {{"QUENRO_SIGNUP", "off"}}});
    const auto admin = server.admin();
    const auto anna = server.account("anna");
    const auto limit = [&](const json::Value& most) { return Object{{std::to_string(anna.id), most}}; };
    // Each bad value travels with a change of signup to open. A server that stored keys as it met
    // them would answer 400 and still leave signup open, which the later exchange named
    // "unchanged" would show.
    const auto refused = [&](const std::string& key, const json::Value& value) {
        return Exchange{
            .name = key, .as = admin, .request = configure({{"signup", "open"}, {key, value}}), .status = 400};
    };
    const Object initial{{"home", ""}, {"signup", "off"}, {"signup_code", ""}, {"max_projects", Object{}}};

    // The order matters, as later exchanges build on earlier ones. A limit of 0 makes anna's save
    // fail with 403, and null lifts it so that the same save passes. Lifting it sends max_projects
    // alone, and signup must still be "code" afterwards. The code " rye " comes back as "rye",
    // without its spaces.
    server.expect({
        {.name = "a designer reads", .as = anna, .request = get("/api/config"), .status = 403},
        {.name = "a designer writes", .as = anna, .request = configure({{"signup", "open"}}), .status = 403},
        refused("signup", "closed"),
        refused("signup_code", 7),
        refused("home", "anna/nothing"),
        refused("home", "../.."),
        refused("max_projects", limit(-1)),
        refused("max_projects", Object{{"99", 1}}),
        {.name = "unchanged", .as = admin, .request = get("/api/config"), .has = initial},
        {.name = "change",
         .as = admin,
         .request = configure({{"signup", "code"}, {"signup_code", " rye "}, {"max_projects", limit(0)}})},
        {.name = "changed",
         .as = admin,
         .request = get("/api/config"),
         .has = Object{{"signup_code", "rye"}, {"max_projects", limit(0)}}},
        {.name = "at the limit", .as = anna, .request = put("/api/projects/a", small_site("A")), .status = 403},
        {.name = "lift it",
         .as = admin,
         .request = configure({{"max_projects", limit(nullptr)}}),
         .has = Object{{"signup", "code"}}},
        {.name = "the usual limit", .as = anna, .request = put("/api/projects/a", small_site("A"))},
    });

    // From here inserts into the settings fail, so a valid change must be answered as the server's
    // failure and not as a success.
    break_writes(*server.core_db(), "INSERT", "settings");
    EXPECT_EQ(server.send(admin, configure({{"signup", "open"}})).status, 500);
}

// Read from the settings alone: only the accounts that still exist, by a key in the form that the server writes.
TEST(Config, ListsTheLimitsThatAccountsHave) {
    TestServer server;
    const auto admin = server.admin();
    std::vector<Account> accounts;
    // Eleven accounts beside the admin give ids of different lengths if they count up from one. As
    // text, 10 sorts before 2, which a listing that walks the keys in order must cope with.
    for (int number = 0; number < 11; ++number) accounts.push_back(server.account(fmt::format("d{}", number)));
    const auto limit_of = [&](const Account& account) { return fmt::format("max_projects:{}", account.id); };
    for (const auto& account : accounts) must(set_setting(*server.core_db(), limit_of(account), "3"));
    // A value that is no number leaves its account out of the list.
    must(set_setting(*server.core_db(), limit_of(accounts[1]), "many"));
    // With its leading zero this key names the same number as the third account's own, yet its 4
    // must not replace the 3 stored there.
    must(set_setting(*server.core_db(), fmt::format("max_projects:0{}", accounts[2].id), "4"));
    must(set_setting(*server.core_db(), "max_projects:99", "4"));
    // In ASCII the semicolon comes right after the colon, so this key lies just past those that
    // begin with "max_projects:".
    must(set_setting(*server.core_db(), "max_projects;1", "4"));
    must(delete_setting(*server.core_db(), limit_of(accounts[3])));

    Object expected;
    for (const auto& account : accounts) {
        if (account.id != accounts[1].id && account.id != accounts[3].id) expected.set(std::to_string(account.id), 3);
    }
    EXPECT_EQ(server.call(admin, get("/api/config"))["max_projects"], expected);
}

TEST(FrontPage, FollowsTheSettingAndTheSitesAreWrittenAgain) {
    TestServer server;
    const auto admin = server.admin();
    publish_site(server, server.account("anna"), "a", small_site("Menu", "Soup"));
    publish_site(server, admin, "b", small_site("Cars", "Tyres"));
    const auto page = [&](const std::string& path) { return server.send(get(path)).body; };
    // Both quotes belong to the match: a longer address such as the root followed by
    // sites/anna/menu/ doesn't count as naming the root.
    const auto names_the_root = HasSubstr('"' + server.url() + "/\"");
    EXPECT_EQ(server.send(get("/sitemap.xml")).status, 404);

    server.call(admin, configure({{"home", "anna/menu"}}));
    EXPECT_THAT(page("/"), AllOf(HasSubstr("Soup"), names_the_root));
    // Written straight into the published folder, after the setting was made, so the sitemap has
    // to find the page without another publish.
    must(write_file(server.data_dir() / "designers/anna/sites/menu/about.html", ""));
    EXPECT_THAT(page("/sitemap.xml"), AllOf(HasSubstr("<loc>" + server.url() + "/</loc>"),
                                            HasSubstr("<loc>" + server.url() + "/sites/anna/menu/about.html</loc>")));
    // A reset link points at the root, so it must still reach the editor, query included, while a
    // site has the front page.
    EXPECT_EQ(server.send(get("/?reset=abc")).header("location"), "app?reset=abc");

    server.call(admin, configure({{"home", "admin/cars"}}));
    EXPECT_THAT(page("/"), HasSubstr("Tyres"));
    // Anna's site has lost the front page, so its own pages must have been rewritten to stop
    // naming the root as their address.
    EXPECT_THAT(page("/sites/anna/menu/"), Not(names_the_root));

    server.call(admin, configure({{"home", ""}}));
    EXPECT_EQ(page("/"), "the front end's index");
}

TEST(Downloads, OnlyPlainFileNamesAreServed) {
    const TestServer server;
    for (const auto* name : {"app.zip", ".hidden", "below/app.zip"}) {
        must(write_file(server.data_dir() / "downloads" / name, name));
    }

    EXPECT_EQ(server.send(get("/download/app.zip")).body, "app.zip");
    // The hidden file and the one in the folder exist, so their 404 comes from the name and not
    // from absence. %2f is an encoded slash: decoded, the last name would climb out of the
    // downloads to the database.
    for (const std::string name : {"missing.zip", ".hidden", "below", "below%2fapp.zip", "..%2fquenro.db"}) {
        EXPECT_EQ(server.send(get("/download/" + name)).status, 404) << name;
    }
}

}  // namespace
}  // namespace quenro
