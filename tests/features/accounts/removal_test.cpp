/*
 * Removes a designer through the real HTTP interface, once as the admin and once as the owner, and
 * checks what is left in the database, in the data folder and on line. The fixture gives anna
 * something in each place that a removal has to clear, then restarts the server so that each test
 * begins from stored data. Tests that remove her end in expect_nothing_to_inherit(), which takes
 * her name again, so whatever has to be read from the old state is read before that call.
 */
#include <csignal>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/clock.h"
#include "db/projects.h"
#include "db/settings.h"
#include "features/accounts/account_requests.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Object;

// Built from a PUT because the removal carries a JSON body with the password; only the method is
// changed afterwards.
TestRequest delete_me(std::string_view password = TestServer::password) {
    auto request = put("/api/me", Object{{"password", password}});
    request.method = "DELETE";
    return request;
}

// anna has a Stripe key, a limit of her own, and a site that has a domain and is the server's front page.
class Removal : public testing::Test {
protected:
    // The body runs after all members are set up, so anna and core exist here. The rows are
    // written straight into the database of a running server, and the restart makes it start from
    // them.
    Removal() {
        const auto address = publish_site(server, anna, "menu");
        server.call(anna, put("/api/me", Object{{"stripe", "sk_live_1"}}));
        must(core->execute("INSERT INTO domains VALUES ('menu.example', ?1, ?2)", {address, anna.id}));
        must(set_setting(*core, "home", address));
        must(set_setting(*core, fmt::format("max_projects:{}", anna.id), "99"));
        server.restart();
    }

    TestRequest remove_anna() const { return del(fmt::format("/api/users/{}", anna.id)); }

    // Checks that a new account of the same name gets nothing from the old one. The order matters:
    // tables and folder are looked at while the name is free, since the new anna may fill them
    // again.
    void expect_nothing_to_inherit() {
        // UNION merges equal rows, so one row of any of the three tables is enough to yield a 1,
        // and the result is empty only when all three are.
        EXPECT_THAT(query_rows(*core, "SELECT 1 FROM sites UNION SELECT 1 FROM domains UNION SELECT 1 FROM settings"),
                    testing::IsEmpty());
        EXPECT_FALSE(is_folder(server.data_dir() / "designers/anna"));

        const auto next_anna = server.account("anna");
        server.expect({
            {.name = "site", .request = get("/sites/anna/menu/"), .status = 404},
            {.name = "session", .as = anna, .request = get("/api/me"), .status = 401},
            {.name = "key", .as = next_anna, .request = get("/api/me"), .has = Object{{"stripe", ""}}},
        });
        publish_site(server, next_anna, "menu", small_site("Menu", "Under new management"));
        // The new site has the address that the old domain row pointed to, so a row left behind
        // would serve the new owner's page here.
        EXPECT_FALSE(server.send(with_header(get("/"), "host", "menu.example")).body.contains("Under new management"));
    }

    // Declared first because the members below are made from it; it is also destroyed last, after
    // the open database connection.
    TestServer server;
    const Account admin = server.admin();
    const Account anna = server.account("anna");
    const std::unique_ptr<CoreDb> core = server.core_db();
    const Path copies = server.data_dir() / "removed-designers";
};

TEST_F(Removal, ByTheAdminKeepsACopyBesideEarlierOnes) {
    // The copy's folder is named after the second of the removal, which a test can't foresee, so
    // folders for the coming minutes are made. With the clock at 1000, anna-1000 up to anna-1299
    // exist, and the copy must become something like anna-1003-2.
    for (int64_t ahead = 0; ahead < 300; ++ahead)
        must(make_folder(copies / fmt::format("anna-{}", now_secs() + ahead)));

    server.expect({
        {.name = "oneself",
         .as = admin,
         .request = del("/api/users/1"),
         .status = 400,
         .error = "You can't remove yourself."},
        {.name = "unknown", .as = admin, .request = del("/api/users/99"), .status = 404, .error = "No such account."},
        {.name = "removed", .as = admin, .request = remove_anna()},
    });

    const auto files = list_files_below(copies);
    // The folders made above are empty, so a data.db found here can only come from the removal.
    const auto database = std::ranges::find(files, "data.db", &Path::filename);
    ASSERT_NE(database, files.end());
    EXPECT_THAT(database->parent_path().filename().string(), testing::MatchesRegex("anna-[0-9]+-2"));
    // Hides the fixture's connection within this test only. It is declared before the copy that is
    // opened with it, so it outlives that copy.
    const auto core = server.core_db();
    DesignerDb copy(*database, *core);
    EXPECT_EQ(project_name(copy, "menu"), "Menu");
    expect_nothing_to_inherit();
}

TEST_F(Removal, ByTheOwnerKeepsNothing) {
    // None of these may remove anything: anna's own request below still needs her session and her
    // password.
    server.expect({
        {.name = "signed out", .request = delete_me(), .status = 401},
        {.name = "wrong",
         .as = anna,
         .request = delete_me("guess"),
         .status = 403,
         .error = "The password isn't right."},
        {.name = "last admin", .as = admin, .request = delete_me(), .status = 400, .contains = "the only admin"},
    });

    EXPECT_EQ(server.send(anna, delete_me()).header("set-cookie"), "quenro=; Path=/; Max-Age=0");
    // Backups keep what they held when they were made, and one under way copies the data folder in there.
    for (const auto& file : list_files_below(server.data_dir())) {
        // The path is taken relative to the data folder, so that a name in the folders above it
        // can't match.
        const auto path = file.lexically_relative(server.data_dir()).string();
        if (!path.starts_with("backups/")) EXPECT_FALSE(path.contains("anna")) << file;
    }
    expect_nothing_to_inherit();
}

TEST_F(Removal, WorksWhenTheDatabaseIsDamaged) {
    server.stop(SIGTERM);
    // Written while the server is down, so that it meets the file at its next start. 4096 times
    // the same letter is no database, and the removal must work without reading it.
    must(write_file(server.data_dir() / "designers/anna/data.db", std::string(4096, 'x')));
    server.start();

    server.call(admin, remove_anna());
    expect_nothing_to_inherit();
}

TEST_F(Removal, ThatFailsKeepsTheAccountAndItsData) {
    // A plain file where the folder of copies belongs, so no copy can be made below it.
    must(write_file(copies, "in the way"));
    server.expect({
        {.name = "no place for the copy", .as = admin, .request = remove_anna(), .status = 500},
        {.name = "still on line", .request = get("/sites/anna/menu/")},
    });

    // The owner's removal keeps no copy, so the file in the way doesn't stop it, and it gets as
    // far as deleting the row.
    break_writes(*core, "DELETE", "users");
    server.expect({
        {.name = "the row stays", .as = anna, .request = delete_me(), .status = 500, .error = "broken"},
        {.name = "key", .as = anna, .request = get("/api/me"), .has = Object{{"stripe", "live"}}},
        {.name = "project", .as = anna, .request = get("/api/projects/menu")},
    });

    // What failed was told, so the next start mustn't finish it, once nothing is in the way.
    must(remove_path(copies));
    // With the trigger still there, a removal taken up again at the start would fail as well, and
    // the last check would pass without proving anything.
    must(core->execute("DROP TRIGGER break_DELETE_users"));
    server.restart();
    server.expect({{.name = "after a restart", .as = anna, .request = get("/api/projects/menu")}});
}

}  // namespace
}  // namespace quenro
