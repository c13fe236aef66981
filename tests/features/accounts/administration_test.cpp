/*
 * Checks the endpoints with which an admin makes, lists and changes other accounts, each test on a
 * server of its own. The steps of a test build on the earlier ones, since accounts and passwords
 * stay on its server: reordering them changes what the later ones find. The last test also makes a
 * database write fail, to see that a change which can't be finished leaves the old password
 * working.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "db/projects.h"
#include "features/accounts/account_requests.h"

namespace quenro {
namespace {

using json::Object;

// The flag is a JSON value and no bool, so a test can also send the text "true".
TestRequest add_user(std::string_view name, const json::Value& admin = {}, std::string_view password = new_password) {
    return post("/api/users", Object{{"name", name}, {"password", password}, {"admin", admin}});
}

TestRequest set_password_of(int64_t id, std::string_view password = new_password) {
    return post(fmt::format("/api/users/{}/password", id), Object{{"password", password}});
}

TEST(Administration, IsForAdminsOnly) {
    TestServer server;
    const auto anna = server.account("anna");
    // Each request goes out twice: without a session it gets 401, with that of an ordinary account
    // 403.
    for (const auto& request : {get("/api/users"), add_user("bob"), del("/api/users/1"), set_password_of(1)}) {
        server.expect({
            {.name = request.target, .request = request, .status = 401},
            {.name = request.target, .as = anna, .request = request, .status = 403},
        });
    }
}

TEST(Administration, MakesAndListsAccounts) {
    TestServer server;
    const auto admin = server.admin();
    // The admin comes first, so the first account made here gets id 2. It is sent as " Anna " with
    // the text "true" for its flag, and the list below has it as "anna" with admin 0: the name is
    // trimmed and put in lower case, and the text makes no admin.
    server.expect({
        {.name = "made", .as = admin, .request = add_user(" Anna ", "true"), .has = Object{{"id", 2}}},
        {.name = "an admin", .as = admin, .request = add_user("bob", true)},
        {.name = "signs in", .request = login("bob", new_password), .has = Object{{"admin", true}}},
        {.name = "taken", .as = admin, .request = add_user("ANNA"), .status = 409, .contains = "already someone"},
        {.name = "reserved", .as = admin, .request = add_user("api"), .status = 400, .contains = "kept for Quenro"},
        {.name = "short",
         .as = admin,
         .request = add_user("cleo", false, "1234567"),
         .status = 400,
         .error = too_short},
    });
    // Gives account 2 the one site that its `projects` counts below.
    must(insert_site_owner(*server.core_db(), "shop", 2));

    const auto users = server.call(admin, get("/api/users"))["users"];
    ASSERT_EQ(users.items().size(), 3U);
    // A copy, because `take` removes the member: the time of creation differs with each run, so it
    // is checked apart and the rest compared whole.
    auto anna = users[1];
    EXPECT_GT(anna.take("created").i64_or(), 0);
    EXPECT_EQ(anna, (Object{{"id", 2}, {"name", "anna"}, {"email", ""}, {"admin", 0}, {"projects", 1}}));
}

TEST(Administration, SettingAPasswordSignsTheAccountOut) {
    TestServer server;
    const auto admin = server.admin();
    const auto anna = server.account("anna");
    server.expect({
        {.name = "short", .as = admin, .request = set_password_of(anna.id, "short"), .status = 400, .error = too_short},
        {.name = "unknown", .as = admin, .request = set_password_of(99), .status = 404, .error = "No such account."},
        {.name = "set", .as = admin, .request = set_password_of(anna.id)},
        {.name = "signed out", .as = anna, .request = get("/api/me"), .status = 401},
        {.name = "signs in", .request = login("anna", new_password)},
    });

    // The login just above left anna a session, so the next change has a row to delete and meets
    // the broken write. It must then fail as a whole: "yet another" isn't set.
    break_writes(*server.core_db(), "DELETE", "sessions");
    server.expect({
        {.name = "fails",
         .as = admin,
         .request = set_password_of(anna.id, "yet another"),
         .status = 500,
         .error = not_saved},
        {.name = "unchanged", .request = login("anna", new_password)},
    });
}

}  // namespace
}  // namespace quenro
