/*
 * Checks what an account can read and change about itself at `/api/me`. The notification address
 * and the Stripe key are kept in the account's own database and the password in the core one, so
 * the tests that make saving fail treat the two apart. Beside the plain changes they cover a
 * server with accounts turned off, writes that fail, and a database file that can't be opened.
 */
#include <csignal>

#include <gmock/gmock.h>

#include "db/settings.h"
#include "features/accounts/account_requests.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Object;

TestRequest change(const Object& members) {
    return put("/api/me", members);
}

TEST(OwnAccount, KeepsTheNotificationAddressAndTheStripeKey) {
    TestServer server;
    const auto anna = server.account("anna");
    const auto long_address = "https://" + std::string(400, 'a');
    const struct {
        Object sent;
        int status = 200;
        std::string notify, stripe;
    } steps[] = {
        {.sent = {{"notify", " a@example.com "}, {"stripe", " sk_test_1 "}},
         .notify = "a@example.com",
         .stripe = "test"},
        {.sent = {{"notify", 5}, {"password", ""}}, .notify = "a@example.com", .stripe = "test"},
        {.sent = {{"notify", "HTTPS://push"}, {"stripe", ""}},
         .status = 400,
         .notify = "a@example.com",
         .stripe = "test"},
        {.sent = {{"notify", "http://nas"}, {"stripe", "pk_live_1"}},
         .status = 400,
         .notify = "http://nas",
         .stripe = "test"},
        {.sent = {{"notify", long_address}, {"stripe", "rk_live_1"}},
         .notify = long_address.substr(0, 300),
         .stripe = "live"},
        {.sent = {{"notify", " "}, {"stripe", ""}}},
        {.sent = {{"stripe", " rk_test_1\n"}}, .stripe = "test"},
    };
    for (const auto& [sent, status, notify, stripe] : steps) {
        SCOPED_TRACE(json::write(sent));
        EXPECT_EQ(server.send(anna, change(sent)).status, status);
        // The answer gives only the kind of key, `test` or `live`. Comparing it whole makes sure
        // that the key itself doesn't come along.
        EXPECT_EQ(server.call(anna, get("/api/me")),
                  (Object{{"name", "anna"}, {"admin", false}, {"notify", notify}, {"stripe", stripe}}));
    }
    // The key as stored, without the space and line break that the last step sent around it.
    EXPECT_EQ(must(get_setting(*server.designer_db("anna"), "stripe")), "rk_test_1");

    server.expect({
        {.name = "another account", .as = server.admin(), .request = get("/api/me"), .has = Object{{"stripe", ""}}},
        {.name = "read signed out", .request = get("/api/me"), .status = 401},
        {.name = "change signed out", .request = change({}), .status = 401},
    });
}

TEST(OwnAccount, ANewPasswordNeedsTheOldOneAndKeepsTheSessions) {
    TestServer server;
    const auto anna = server.account("anna");

    // The short password comes without the old one and still gets 400, so its length is judged
    // first. Unlike a password set by the admin, this change leaves anna's session from before it
    // working.
    server.expect({
        {.name = "short", .as = anna, .request = change({{"password", "1234567"}}), .status = 400, .error = too_short},
        {.name = "no old",
         .as = anna,
         .request = change({{"password", new_password}}),
         .status = 403,
         .error = "The current password isn't right."},
        {.name = "changed", .as = anna, .request = change({{"password", new_password}, {"old", TestServer::password}})},
        {.name = "still signed in", .as = anna, .request = get("/api/me")},
        {.name = "new password", .request = login("anna", new_password)},
    });
}

TEST(OwnAccount, WithAccountsOffIsTheAdmins) {
    const TestServer server({.accounts = Accounts::Off});
    auto delete_me = change({});
    delete_me.method = "DELETE";

    // None of these requests has a session: they are answered as the admin's, and even the
    // password changes without the old one.
    server.expect({
        {.name = "who", .request = get("/api/me"), .has = Object{{"name", "admin"}, {"admin", true}}},
        {.name = "no old password needed", .request = change({{"password", new_password}})},
        {.name = "delete", .request = delete_me, .status = 400, .error = "There are no accounts here to delete."},
    });
}

TEST(OwnAccount, AFailedWriteIsReported) {
    TestServer server;
    const auto anna = server.account("anna");
    // The address and the key are inserted into anna's own database, while the password updates a
    // row of the core one. Both must be broken for all three requests below to fail.
    break_writes(*server.designer_db("anna"), "INSERT", "settings");
    break_writes(*server.core_db(), "UPDATE", "users");

    // One kind of change to a request, so that each write has to report its own failure.
    for (const auto& members : {Object{{"notify", "a@example.com"}}, Object{{"stripe", "sk_live_1"}},
                                Object{{"password", new_password}, {"old", TestServer::password}}}) {
        server.expect({{.name = json::write(members),
                        .as = anna,
                        .request = change(members),
                        .status = 500,
                        .error = not_saved}});
    }
}

TEST(OwnAccount, ADatabaseThatWontOpenTakesNoWriteAndLendsNoOthers) {
    TestServer server;
    const auto anna = server.account("anna");
    const auto bob = server.account("bob");
    // Gives bob an address that would show up in anna's answer if his database were used in place
    // of hers.
    server.call(bob, change({{"notify", "bob@example.com"}}));
    // The file is replaced while the server is down, so that it has to open the new contents when
    // it starts again.
    server.stop(SIGTERM);
    // SQLite knows its files by their header, which these bytes lack. The database is opened with
    // an error and the server still starts.
    must(write_file(server.data_dir() / "designers/anna/data.db", std::string(4096, 'x')));
    server.start();

    const std::string refused = "couldn't save: file is not a database";
    // Writes for anna fail with SQLite's own message, for settings and projects alike. Reading
    // goes on, with an empty address, and bob's account isn't touched by it.
    server.expect({
        {.name = "setting",
         .as = anna,
         .request = change({{"notify", "anna@example.com"}}),
         .status = 500,
         .error = refused},
        {.name = "nothing kept", .as = anna, .request = get("/api/me"), .has = Object{{"notify", ""}}},
        {.name = "the others' own", .as = bob, .request = get("/api/me"), .has = Object{{"notify", "bob@example.com"}}},
        {.name = "project",
         .as = anna,
         .request = put("/api/projects/menu", small_site("Menu")),
         .status = 500,
         .error = refused},
    });
}

}  // namespace
}  // namespace quenro
