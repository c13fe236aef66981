/*
 * Runs a real server and lets it make its backups by itself. Most tests fill the databases, stop
 * the server, delete the backups folder and start it again, so that the next archive to appear
 * comes from that start. They then poll the folder, where work in progress has temporary names,
 * and act while the backup runs. What an archive is worth is judged by unpacking it into a second
 * server and asking that one.
 */
#include <algorithm>
#include <csignal>
#include <set>

#include <gmock/gmock.h>

#include "base/clock.h"
#include "support/results.h"
#include "support/test_server.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Each test gets a server with a data folder of its own. It is already running when the test body
// begins and may have made an archive by then.
struct Backups : testing::Test {
    Path folder() const { return server.data_dir() / "backups"; }

    // Leaves out work in progress. restore takes the last path as the newest, which holds while
    // the paths come sorted, since the names contain the day.
    std::vector<Path> archives() const {
        auto paths = list_folder(folder());
        std::erase_if(paths, is_temporary);
        return paths;
    }

    // A server on what the newest archive holds, stopped.
    std::unique_ptr<TestServer> restore() const {
        // A new TestServer is already running, so it is stopped before its data is swapped for the
        // archive's. It is returned stopped, so a test can look at the bare files before start
        // opens them.
        auto restored = std::make_unique<TestServer>();
        EXPECT_EQ(restored->stop(SIGTERM), 0);
        must(remove_path(restored->data_dir()));
        must(make_folder(restored->data_dir()));
        auto unpacked =
            must(ChildProcess::start({.words = {"tar", "-xzf", archives().back(), "-C", restored->data_dir()}}));
        EXPECT_EQ(unpacked.wait(), 0);
        return restored;
    }

    TestServer server;
};

TEST_F(Backups, OneTakenDuringOrdersCanBeServed) {
    constexpr int64_t stock = 1'000'000;
    const auto anna = server.account("anna");
    publish_site(server, anna, "tea", tea_shop(stock, "Fresh leaves"));
    // Enough to keep the snapshot busy while orders come.
    must(server.designer_db("anna")->execute("CREATE TABLE ballast AS SELECT zeroblob(30000000)"));

    const auto order = tea_order();
    int64_t placed = 0;
    const auto place_order = [&] {
        // Each order comes from a client address of its own: order 300 is sent from 10.0.1.44.
        // Orders are numbered from 1 without gaps, so one refused or lost order would make the
        // number differ from the count.
        ++placed;
        const auto client = fmt::format("10.0.{}.{}", placed / 256, placed % 256);
        EXPECT_EQ(server.call(from_client(client, post("/api/order/tea", order)))["number"], placed);
    };
    // One order from before the backup makes sure that the archive has at least one to keep.
    place_order();

    ASSERT_EQ(server.stop(SIGTERM), 0);
    must(remove_path(folder()));
    // The leavings of a crash must not be packed, and the temporary folder in backups must go. The
    // picture is a real file that has to be kept, and the archive of 2020 has to stay beside the
    // new one.
    for (const auto* file : {"backups/.tmp-crashed/x", "tmp/export-1.db", "designers/anna/chat/tea/.tmp-1",
                             "designers/anna/chat/tea/cup.png", "backups/quenro-2020-01-01.tar.gz"}) {
        must(write_file(server.data_dir() / file, "x"));
    }
    server.start();

    // Every poll places another order, so orders go on throughout the backup. Two entries that are
    // both archives mean that the work folder is gone.
    ASSERT_TRUE(eventually([&] {
        place_order();
        return list_folder(folder()).size() == 2 && archives().size() == 2;
    }));

    const auto restored_server = restore();
    auto& restored = *restored_server;
    for (const auto& file : list_files_below(restored.data_dir())) {
        // The path is taken relative to the data folder, whose own place may well contain tmp. No
        // -wal or -shm file may be there, so each database has to be complete in its one file.
        EXPECT_THAT(file.lexically_relative(restored.data_dir()).string(),
                    testing::Not(testing::ContainsRegex("backups|tmp|-wal|-shm")));
    }
    EXPECT_TRUE(is_file(restored.data_dir() / "designers/anna/chat/tea/cup.png"));
    EXPECT_TRUE(is_file(restored.data_dir() / "designers/anna/sites/tea/index.html"));
    EXPECT_EQ(query_text(*restored.core_db(), "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(query_text(*restored.designer_db("anna"), "PRAGMA integrity_check"), "ok");

    restored.start();
    EXPECT_THAT(restored.send(get("/sites/anna/tea/")).body, HasSubstr("Fresh leaves"));
    const auto kept = std::ssize(restored.call(anna, get("/api/orders/tea"))["orders"].items());
    EXPECT_GE(kept, 1);
    // An order and the stock it took must come from the same moment: if 40 orders were kept,
    // 999,960 teas must be left. How many were kept depends on timing, so just the sum is fixed.
    EXPECT_EQ(restored.call(get("/api/shop/tea/stock"))["goods/tea"], stock - kept);
}

// Anna deletes her site while the backup copies Bob's large database, after hers and before the core.
TEST_F(Backups, OneTakenDuringADeleteHoldsEachProjectWithItsSiteOrNeither) {
    const auto anna = server.account("anna");
    const auto bob = server.account("bob");
    publish_site(server, anna, "p", small_site("Menu"));
    // Put straight into the core database, the domain shows whether that database agrees with
    // Anna's about the site.
    must(server.core_db()->execute("INSERT INTO domains VALUES ('menu.example', 'anna/menu', ?1)", {anna.id}));
    save_site(server, bob, "b");
    must(server.designer_db("bob")->execute("CREATE TABLE ballast AS SELECT zeroblob(50000000)"));

    ASSERT_EQ(server.stop(SIGTERM), 0);
    must(remove_path(folder()));
    server.start();
    // The backups folder was deleted, so its first entry is the work folder. Bob's copy showing up
    // in it is the sign to delete.
    const auto copying_bob = [&] {
        const auto work = list_folder(folder());
        return !work.empty() && is_file(work.front() / "data/designers/bob/data.db");
    };
    ASSERT_TRUE(eventually(copying_bob));
    server.call(anna, del("/api/projects/p"));
    ASSERT_TRUE(eventually([&] { return archives().size() == 1; }));

    const auto restored_server = restore();
    auto& restored = *restored_server;
    restored.start();
    // Both outcomes are allowed, but project, page and domain have to agree on one. Without
    // domains GROUP_CONCAT gives NULL, which is read as no value.
    const auto listed = restored.call(anna, get("/api/projects"))["count"] == 1;
    SCOPED_TRACE(listed ? "whole" : "gone");
    EXPECT_EQ(restored.send(get("/sites/anna/menu/")).status, listed ? 200 : 404);
    EXPECT_EQ(query_text(*restored.core_db(), "SELECT GROUP_CONCAT(domain) FROM domains"),
              listed ? std::optional<std::string>("menu.example") : std::nullopt);
    EXPECT_EQ(restored.send(anna, get("/api/projects/p")).status, listed ? 200 : 404);
    // A project that came back whole must still be deletable, so in both cases the site ends as
    // not found.
    if (listed) restored.call(anna, del("/api/projects/p"));
    EXPECT_EQ(restored.send(get("/sites/anna/menu/")).status, 404);
}

// Each database's copy is packed and gone before the next is made, so the backup needs little more than its archive.
TEST_F(Backups, HoldOneDatabasesCopyAtATime) {
    for (const auto* name : {"anna", "bob", "cleo"}) {
        save_site(server, server.account(name), name);
        // Random bytes are slow to compress, which gives the poll below time to see each copy.
        must(server.designer_db(name)->execute("CREATE TABLE ballast AS SELECT randomblob(20000000)"));
    }
    ASSERT_EQ(server.stop(SIGTERM), 0);
    must(remove_path(folder()));
    server.start();

    size_t most_copies = 0;
    std::set<std::string> seen;
    ASSERT_TRUE(eventually([&] {
        for (const auto& work : list_folder(folder())) {
            // A finished archive is a file, so nothing is listed below it and it adds no copies.
            const auto copies = list_folder(work / "data/designers");
            for (const auto& copy : copies) seen.insert(copy.filename());
            most_copies = std::max(most_copies, copies.size());
        }
        return archives().size() == 1;
    }));
    EXPECT_LE(most_copies, 1U);
    // Polling takes samples, and a poll that missed the work would count 0 copies and pass the
    // limit above. This shows that it saw some.
    EXPECT_FALSE(seen.empty()) << "the backup was never seen at work";
}

TEST_F(Backups, AFailureIsLoggedAndLeavesTheDaysArchive) {
    ASSERT_TRUE(eventually([&] { return !archives().empty(); }));
    const auto archive = archives().front();
    EXPECT_THAT(archive.filename().string(), testing::MatchesRegex("quenro-[0-9-]{10}\\.tar\\.gz"));
    // The bytes of a good archive are kept to show later that the failed backup did not touch it.
    const auto whole = must(read_file(archive));

    server.account("bob");
    ASSERT_EQ(server.stop(SIGTERM), 0);
    // 4096 bytes of x do not begin with SQLite's header, so reading Bob's database fails.
    must(write_file(server.data_dir() / "designers/bob/data.db", std::string(4096, 'x')));
    server.start();
    EXPECT_TRUE(eventually([&] { return server.log().contains("the backup failed: "); }));
    EXPECT_THAT(server.log(), HasSubstr("bob/data.db: file is not a database"));
    // The folder must hold the old archive alone, so the failed attempt has to clear away its own
    // work.
    EXPECT_TRUE(eventually([&] { return list_folder(folder()) == std::vector{archive}; }));
    EXPECT_EQ(must(read_file(archive)), whole);
}

TEST_F(Backups, StoppingDoesNotWaitForOne) {
    const auto anna = server.account("anna");
    save_site(server, anna, "a");
    // Random bytes compress slowly, so the backup packs them for seconds.
    must(server.designer_db("anna")->execute("CREATE TABLE ballast AS SELECT randomblob(200000000)"));
    ASSERT_EQ(server.stop(SIGTERM), 0);
    must(remove_path(folder()));
    server.start();

    // Waits until the copy is there and more than 1 MB of the archive is written, so the stop
    // falls into the packing and not into the copying.
    const auto packing_anna = [&] {
        const auto work = list_folder(folder());
        return !work.empty() && is_file(work.front() / "data/designers/anna/data.db") &&
               std::ranges::any_of(list_folder(work.front()), [](const Path& path) {
                   std::error_code error;
                   return path.extension() == ".gz" && std::filesystem::file_size(path, error) > 1'000'000;
               });
    };
    ASSERT_TRUE(eventually(packing_anna));

    const auto began = Clock::now();
    EXPECT_EQ(server.stop(SIGTERM), 0);
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(3));
    // Giving up a backup because of a stop is not a failure and must not be logged as one. The
    // check after it shows that no temporary entry is left.
    EXPECT_THAT(server.log(), testing::Not(testing::ContainsRegex("couldn't|failed")));
    EXPECT_EQ(list_folder(folder()), archives());
}

}  // namespace
}  // namespace quenro
