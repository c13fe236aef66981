/*
 * Makes the server's databases unreadable, locked or short of open files, and checks that it
 * reports the failure instead of treating what it can't read as missing. Three tests share a
 * fixture with one published shop, whose address, tables and currency must outlast the trouble.
 * They spoil a file, rename a table or hold a lock, send requests that must fail with 500 or 503,
 * then undo the damage and show that the old state is still there. The last test lets a crowd of
 * threads compete for few files and inspects the shops after a restart.
 */
#include <csignal>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sqlite3.h>

#include "support/results.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Object;
using testing::HasSubstr;
using testing::Not;

const std::string busy = "The server is busy; try again shortly";

// Another program's connection to a database, which holds the write lock for as long as this lasts.
class WriteLockHolder {
public:
    // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first
    // statement, and the server's writes would go through.
    explicit WriteLockHolder(const Path& file) {
        if (sqlite3_open(file.c_str(), &connection_) != SQLITE_OK ||
            sqlite3_exec(connection_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(connection_));
        }
    }
    // A copy would close the same connection a second time.
    WriteLockHolder(const WriteLockHolder&) = delete;
    WriteLockHolder& operator=(const WriteLockHolder&) = delete;
    // Closing the connection rolls back the open transaction, which frees the lock at the end of
    // the holder's scope.
    ~WriteLockHolder() { sqlite3_close_v2(connection_); }

private:
    sqlite3* connection_ = nullptr;
};

class FailedReads : public testing::Test {
protected:
    // Publishing happens in the body because it needs the server, the account and the shop, all of
    // which are initialised by then.
    FailedReads() { address = publish_site(server, anna, "tea", shop); }

    Path annas_database() const { return server.data_dir() / "designers" / "anna" / "data.db"; }

    // The stored project's parts that the editor's copy doesn't carry.
    Object kept_parts() const {
        // Taken before and after a failure and compared as a whole, so a lost address, table or
        // currency shows up as a difference.
        auto project = server.call(anna, get("/api/projects/tea"));
        return Object{{"publish", project["publish"]},
                      {"collections", project["collections"]},
                      {"currency", project["currency"]}};
    }

    // Runs `work` while anna's database is a file that no database opens from, with the server started on it.
    void while_unreadable(const std::function<void()>& work) {
        // The server must have closed the database before its file is moved; a running one would
        // go on using the file it had open.
        ASSERT_EQ(server.stop(SIGTERM), 0);
        const auto file = annas_database();
        const Path kept = file.native() + ".kept";
        must(rename_path(file, kept));
        for (const auto* suffix : {"-wal", "-shm"}) (void)remove_path(file.native() + suffix);
        // 4096 bytes of x lack the header of an SQLite file, so the file exists and has a size but
        // can't be read as a database.
        must(write_file(file, std::string(4096, 'x')));
        server.start();
        work();
        ASSERT_EQ(server.stop(SIGTERM), 0);
        // The rename replaces the spoiled file, and the server then starts on the database as it
        // was.
        must(rename_path(kept, file));
        server.start();
    }

    // The order of these members counts: the account is made on the server, so the server has to
    // be declared before it.
    TestServer server;
    const Account anna = server.account("anna");
    const json::Value shop = [] {
        auto site = tea_shop(5);
        site.set("currency", "EUR");
        return site;
    }();
    std::string address;
};

TEST_F(FailedReads, ADatabaseThatWontOpenIsNeverTakenForAnEmptyOne) {
    const auto before = kept_parts();
    // Shows that there is something to lose; otherwise two empty sets of parts would compare as
    // equal later.
    ASSERT_EQ(json::Value(before)["publish"], "anna/tea");
    ASSERT_EQ(json::Value(before)["currency"], "EUR");
    // Like a copy held by an open editor, this has the address for forms but neither the tables
    // nor the currency set above.
    auto editor_copy = small_site("Tea", "Changed");
    editor_copy.set("forms_url", server.url() + "/api/form/tea");

    while_unreadable([&] {
        // Had the server taken the file for an empty database, the list would be empty, the load
        // would find nothing and the save would make a new project. Each request must fail with
        // 500 instead, the visitor's order included.
        server.expect({
            {.name = "save", .as = anna, .request = put("/api/projects/tea", editor_copy), .status = 500},
            {.name = "publish", .as = anna, .request = post("/api/publish", Object{{"project", "tea"}}), .status = 500},
            {.name = "load", .as = anna, .request = get("/api/projects/tea"), .status = 500},
            {.name = "list", .as = anna, .request = get("/api/projects"), .status = 500},
            {.name = "versions", .as = anna, .request = get("/api/projects/tea/versions"), .status = 500},
            {.name = "tables",
             .as = anna,
             .request = put("/api/projects/tea/tables", Object{{"currency", "USD"}}),
             .status = 500},
            {.name = "unpublish", .as = anna, .request = del("/api/projects/tea/publish"), .status = 500},
            {.name = "delete", .as = anna, .request = del("/api/projects/tea"), .status = 500},
            {.name = "order", .request = post("/api/order/tea", tea_order()), .status = 500},
        });
        EXPECT_EQ(server.send(contact_entry("tea", "a")).status, 500);
        // The core is whole, so she is still signed in and her sign-in still works.
        server.expect(
            {{.name = "signed in", .as = anna, .request = get("/api/status"), .has = Object{{"user", "anna"}}}});
    });

    // Neither the refused requests nor the two starts may have changed the stored parts.
    EXPECT_EQ(kept_parts(), before);
    EXPECT_EQ(server.send(get("/sites/anna/tea/")).status, 200);
    EXPECT_THAT(server.log(), Not(HasSubstr("off line at addresses")));
    // The same save now succeeds, and the parts that the editor's copy lacks must be kept from the
    // stored project.
    server.call(anna, put("/api/projects/tea", editor_copy));
    EXPECT_EQ(kept_parts(), before);
}

TEST_F(FailedReads, ASignInThatCantBeReadIsNoSignOut) {
    const auto core = server.core_db();
    const auto sign_in = post("/api/login", Object{{"name", "anna"}, {"password", TestServer::password}});

    // With the table renamed, looking up a session fails instead of finding no row. The answer has
    // to be 500, since a 401 would tell a signed-in designer that she is signed out.
    must(core->execute("ALTER TABLE sessions RENAME TO sessions_aside"));
    server.expect({
        {.name = "status", .as = anna, .request = get("/api/status"), .status = 500},
        {.name = "list", .as = anna, .request = get("/api/projects"), .status = 500},
        {.name = "save", .as = anna, .request = put("/api/projects/tea", shop), .status = 500},
        {.name = "publish", .as = anna, .request = post("/api/publish", Object{{"project", "tea"}}), .status = 500},
    });
    must(core->execute("ALTER TABLE sessions_aside RENAME TO sessions"));

    // The sessions are back, so this failure concerns the accounts alone: the right password must
    // not be refused as a wrong one.
    must(core->execute("ALTER TABLE users RENAME TO users_aside"));
    server.expect({{.name = "sign-in", .request = sign_in, .status = 500, .contains = "couldn't read the accounts"}});
    must(core->execute("ALTER TABLE users_aside RENAME TO users"));

    // Her session from before the trouble is still good, and a new sign-in works too.
    server.expect(
        {{.name = "signed in again", .as = anna, .request = get("/api/status"), .has = Object{{"user", "anna"}}},
         {.name = "sign-in again", .request = sign_in}});
}

TEST_F(FailedReads, AWriteThatWaitsBeyondItsTimeIsBusy) {
    {
        // A sign-in stores a session in this database, so it needs the write lock that is held
        // here until the block ends.
        const WriteLockHolder other_program(server.data_dir() / "quenro.db");
        server.expect({{.name = "sign-in",
                        .request = post("/api/login", Object{{"name", "anna"}, {"password", TestServer::password}}),
                        .status = 503,
                        .error = busy}});
        // What waited, for which file.
        EXPECT_THAT(server.log(),
                    HasSubstr(fmt::format("INSERT INTO sessions(token, user_id, created) SELECT ?1, id, ?2 "
                                          "FROM users WHERE id = ?3 AND hash = ?4 in {} waited for a lock",
                                          (server.data_dir() / "quenro.db").native())));
    }
    {
        // Now the core is free and only anna's own database is locked: her session is still
        // recognised, and the save is what waits.
        const WriteLockHolder other_program(annas_database());
        server.expect({{.name = "save",
                        .as = anna,
                        .request = put("/api/projects/tea", tea_shop(5, "Changed")),
                        .status = 503,
                        .error = busy}});
    }
    // Both holders are gone, so the same requests must pass without a restart.
    server.expect({{.name = "signed in after",
                    .request = post("/api/login", Object{{"name", "anna"}, {"password", TestServer::password}})},
                   {.name = "saved after", .as = anna, .request = put("/api/projects/tea", tea_shop(5, "Changed"))}});
}

// The editors' copies carry neither the tables nor the address: a save that took a project it couldn't read for a new
// one would drop them, and the next start would take the shop off line.
TEST(FailedReadsUnderFewFiles, EveryShopKeepsItsAddressAndTable) {
    constexpr int designer_count = 40;
    // A database with its -wal and -shm files can take three open files, so forty of them could
    // take 120 of the 128 before any connection is counted.
    TestServer server{{.open_files = 128}};
    std::vector<Account> accounts;
    std::vector<std::string> addresses;
    for (int index = 0; index < designer_count; ++index) {
        accounts.push_back(server.account(fmt::format("d{}", index)));
        addresses.push_back(publish_site(server, accounts.back(), fmt::format("s{}", index), tea_shop(1000)));
    }

    std::mutex mutex;
    std::map<int, int> statuses;
    {
        // Leaving this block destroys the threads, which joins them, so the counts below are
        // complete and can be read without the lock.
        std::vector<std::jthread> crowd;
        for (int index = 0; index < designer_count; ++index) {
            // The index is captured by value because the loop changes it while threads run; what
            // is captured by reference outlives them.
            crowd.emplace_back([&, index] {
                const auto site = fmt::format("s{}", index);
                for (int round = 0; round < 3; ++round) {
                    const auto saved = server.send(
                        accounts[index], put("/api/projects/" + site, small_site(site, fmt::format("r{}", round))));
                    // The orders and page views only add to the load; their answers aren't
                    // checked.
                    server.send(post("/api/order/" + site, tea_order()));
                    server.send(get(fmt::format("/sites/{}/", addresses[index])));
                    // Locked only after the requests are done, so that the threads' requests can
                    // overlap.
                    const std::lock_guard lock(mutex);
                    ++statuses[saved.status];
                }
            });
        }
    }
    // Saves may fail for want of files, but at least one of the 120 must get through, or the rest
    // would prove little.
    EXPECT_GT(statuses[200], 0) << testing::PrintToString(statuses);

    // The shops are checked after a new start, since that is when one with a lost address would be
    // taken off line.
    server.restart();
    for (int index = 0; index < designer_count; ++index) {
        const auto project = server.call(accounts[index], get(fmt::format("/api/projects/s{}", index)));
        EXPECT_EQ(project["publish"], addresses[index]) << index;
        // The crowd's saves carried a plain small site, so this table can only come from what was
        // stored before them.
        EXPECT_EQ(project["collections"][0]["id"], "goods") << index;
        EXPECT_EQ(server.send(get(fmt::format("/sites/{}/", addresses[index]))).status, 200) << index;
    }
    EXPECT_THAT(server.log(), Not(HasSubstr("off line at addresses")));
}

}  // namespace
}  // namespace quenro
