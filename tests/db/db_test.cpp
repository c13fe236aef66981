#include "db/db.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/process.h"
#include "db/projects.h"
#include "db/settings.h"
#include "db/users.h"
#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

struct Storage : testing::Test {
    TemporaryFolder scratch = scratch_folder();
    // These characters mean something in the URIs that SQLite opens.
    Path core_file = scratch.path() / "100%25 core?#.db";
    CoreDb core{core_file};
    DesignerDb designer{scratch.path() / "data.db", core};
};

// How many descriptors of `file` the process holds.
size_t descriptors_of(const Path& file) {
    const auto path = std::filesystem::canonical(file).native();
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code failed;
        if (std::filesystem::read_symlink(entry.path(), failed) == path && !failed) ++count;
    }
    return count;
}

TEST_F(Storage, RowsKeepTheirTypesAndEveryByteOfAText) {
    const std::string text("a\0'b", 4);
    const auto row = must(core.select_row("SELECT ?1 AS a, ?2 AS b, ?3 AS c, ?4 AS d, ?5 AS e, x'00' AS f",
                                          {INT64_MIN, 0.5, text, std::string_view(), std::optional<int>()}));
    EXPECT_EQ(row, json::Value(json::Object{
                       {"a", INT64_MIN}, {"b", 0.5}, {"c", text}, {"d", ""}, {"e", nullptr}, {"f", nullptr}}));
}

// A designer's connections never open the core's files: the names of the accounts that its rows give come from the
// core's own connections.
TEST_F(Storage, ADesignerNamesTheCoresAccountsButHasSettingsOfItsOwn) {
    const auto anna = must(create_user(core, "anna", "hash", Role::Designer));
    const auto bob = must(create_user(core, "bob", "hash", Role::Designer));
    must(set_setting(core, "key", "the core's"));
    EXPECT_EQ(must(get_setting(designer, "key")), std::nullopt);
    EXPECT_EQ(error_of(designer.select("SELECT name FROM users")), "no such table: users");

    for (const auto& [saver, body] : {std::pair{anna, "1"}, std::pair{bob, "2"}, std::pair{anna, "3"}}) {
        must(save_project(designer, {.site = "a", .owner_id = anna, .saver_id = saver, .name = "A", .body = body}));
    }
    const auto by = [&] {
        std::vector<std::string> names;
        for (const auto& version : must(list_versions(designer, "a"))) names.push_back(version["by"].string_or("?"));
        return names;
    };
    EXPECT_EQ(by(), (std::vector<std::string>{"anna", "bob", "anna"}));
    EXPECT_EQ(must(list_projects(designer, anna))[0]["owner"], "anna");

    must(delete_user_rows(core, bob));
    EXPECT_EQ(by(), (std::vector<std::string>{"anna", "", "anna"}));
    must(delete_user_rows(core, anna));
    EXPECT_EQ(must(list_projects(designer, anna)), json::Array()) << "an account that is gone owns nothing";
}

TEST_F(Storage, TellsATakenKeyFromOtherFailures) {
    must(create_user(core, "anna", "hash", Role::Designer));
    EXPECT_TRUE(create_user(core, "anna", "hash", Role::Designer).error().is_unique_violation);
    EXPECT_FALSE(insert_session(core, "token", 99).error().is_unique_violation) << "no such account";
}

TEST_F(Storage, WritesAfterAnUnsyncedOneWaitForTheDiskAgain) {
    // Read by a write, since a read goes to another connection.
    const auto level = [&] {
        must(core.execute("REPLACE INTO settings SELECT 'level now', synchronous FROM pragma_synchronous"));
        return must(get_setting(core, "level now"));
    };
    const auto usual = level();
    const auto write = [&] {
        return core.execute_unsynced("INSERT INTO settings SELECT 'level', synchronous FROM pragma_synchronous");
    };

    must(write());
    EXPECT_NE(must(get_setting(core, "level")), usual);
    EXPECT_EQ(level(), usual);
    EXPECT_FALSE(write()) << "the key is taken";
    EXPECT_EQ(level(), usual);
}

TEST_F(Storage, ATransactionKeepsAllOrNothing) {
    const auto write_then = [&](std::string_view key, const std::function<Result<void>()>& next) {
        return core.transaction([&]() -> Result<void> {
            TRY(set_setting(core, key, "set"));
            return next();
        });
    };

    EXPECT_EQ(error_of(write_then("failed", [] { return fail("no"); })), "no");
    EXPECT_THROW((void)write_then("thrown", []() -> Result<void> { throw std::runtime_error("no"); }), std::exception);
    must(write_then("outer", [&]() -> Result<void> {
        EXPECT_FALSE(write_then("inner", [] { return fail("no"); }));
        return {};
    }));
    EXPECT_FALSE(write_then("undone", [&]() -> Result<void> {
        // This conflict makes SQLite roll back by itself, as a full disk does.
        EXPECT_FALSE(core.execute("INSERT OR ROLLBACK INTO settings VALUES ('outer', '')"));
        return set_setting(core, "after the rollback", "set");
    }));

    CoreDb other_program(core_file);
    EXPECT_EQ(query_text(other_program, "SELECT group_concat(key) FROM settings"), "outer");
}

TEST_F(Storage, TransactionsTakeTurnsAcrossThreadsAndConnections) {
    CoreDb other_program(core_file);
    const auto count_to_25 = [](CoreDb* db) {
        for (int i = 0; i < 25; ++i) {
            EXPECT_TRUE(
                db->transaction([&] { return set_setting(*db, "n", must(get_setting(*db, "n")).value_or("") + "."); }));
        }
    };
    {
        const std::jthread threads[] = {std::jthread(count_to_25, &core), std::jthread(count_to_25, &core),
                                        std::jthread(count_to_25, &other_program)};
    }
    EXPECT_EQ(must(get_setting(core, "n")), std::string(75, '.'));
}

TEST_F(Storage, AReadWaitsForNoOtherThreadsTransaction) {
    must(set_setting(designer, "key", "before"));
    std::promise<void> written;
    std::promise<void> read;
    std::jthread writer([&] {
        EXPECT_TRUE(designer.transaction([&]() -> Result<void> {
            TRY(set_setting(designer, "key", "during"));
            EXPECT_EQ(must(get_setting(designer, "key")), "during");
            written.set_value();
            // A read that waited for this transaction would see its write once this gives up.
            (void)read.get_future().wait_for(std::chrono::seconds(5));
            return {};
        }));
    });

    written.get_future().wait();
    EXPECT_EQ(must(get_setting(designer, "key")), "before");
    read.set_value();
    writer.join();
    EXPECT_EQ(must(get_setting(designer, "key")), "during");

    const auto returned = designer.select_row("INSERT INTO settings VALUES ('new', 'row') RETURNING value");
    EXPECT_EQ(must(returned)["value"], "row");
    designer.close();
    EXPECT_EQ(error_of(designer.select("SELECT 1")), "the database is closed");
}

TEST_F(Storage, AReadWaitsForNoOtherRead) {
    must(set_setting(designer, "key", "before"));
    auto long_read = std::async(std::launch::async, [&] {
        return designer.select_row(R"(
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000000) SELECT count(*) AS n FROM n)");
    });
    // The writing connection and the long read's own.
    while (designer.connection_count() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    EXPECT_EQ(must(get_setting(designer, "key")), "before");
    must(set_setting(designer, "key", "beside"));
    EXPECT_EQ(must(get_setting(designer, "key")), "beside");
    EXPECT_EQ(long_read.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_EQ(designer.connection_count(), 3);
    EXPECT_EQ(must(long_read.get())["n"], 20'000'000);

    designer.close();
    EXPECT_EQ(designer.connection_count(), 0);
}

TEST_F(Storage, ReadsTakeTheirTurnOnTheWriterWhenNoConnectionIsLeft) {
    ConnectionBudget budget(1);
    DesignerDb bounded(scratch.path() / "bounded.db", core, &budget);
    must(set_setting(bounded, "key", "value"));
    EXPECT_EQ(must(get_setting(bounded, "key")), "value");
    EXPECT_EQ(bounded.connection_count(), 1);
    EXPECT_EQ(budget.in_use(), 1);
    bounded.close();
    EXPECT_EQ(budget.in_use(), 0);
}

// Reads of the owner's many pages at once take readers beyond those kept where the budget has room to spare, so that a
// visitor's read waits for none of them, and give them back once idle.
TEST_F(Storage, ACrowdOfReadsGetsReadersOfItsOwnWithinTheBudget) {
    ConnectionBudget budget(8);
    DesignerDb crowded(scratch.path() / "crowded.db", core, &budget);
    must(set_setting(crowded, "key", "before"));
    must(crowded.execute(R"(
        CREATE TABLE numbers AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250)
            SELECT i FROM n)"));
    std::vector<std::future<DbResult<json::Value>>> long_reads;
    for (int read = 0; read < 6; ++read) {
        long_reads.push_back(std::async(std::launch::async, [&] {
            return crowded.select_row(
                "SELECT count(*) AS n FROM numbers a, numbers b, numbers c WHERE a.i + b.i + c.i > 0");
        }));
    }
    // The writer and a reader for each.
    const auto given_up = Clock::now() + std::chrono::seconds(10);
    while (crowded.connection_count() < 7 && Clock::now() < given_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(crowded.connection_count(), 7);

    EXPECT_EQ(must(get_setting(crowded, "key")), "before");
    must(set_setting(crowded, "key", "beside"));
    EXPECT_EQ(must(get_setting(crowded, "key")), "beside");
    EXPECT_EQ(long_reads.back().wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_EQ(budget.in_use(), 8);
    for (auto& read : long_reads) EXPECT_EQ(must(read.get())["n"], 250 * 250 * 250);

    // SQLite keeps the descriptors of the readers that close beside the writer until the last connection closes.
    const auto crowded_file = scratch.path() / "crowded.db";
    crowded.close_surplus_readers();
    EXPECT_EQ(crowded.connection_count(), 5) << "the writer and the readers kept";
    EXPECT_EQ(budget.in_use(), 8);
    EXPECT_EQ(descriptors_of(crowded_file), budget.in_use());

    // A new crowd's readers take the descriptors kept.
    const auto crowd = [&] {
        std::vector<std::jthread> reads;
        for (int read = 0; read < 8; ++read) {
            reads.emplace_back([&] {
                EXPECT_TRUE(
                    crowded.select("SELECT count(*) FROM numbers a, numbers b, numbers c WHERE a.i + b.i + c.i > 0"));
            });
        }
    };
    crowd();
    crowded.close_surplus_readers();
    EXPECT_EQ(budget.in_use(), 8);
    EXPECT_EQ(descriptors_of(crowded_file), budget.in_use());

    crowded.close();
    EXPECT_EQ(budget.in_use(), 0);
    EXPECT_EQ(descriptors_of(crowded_file), 0);
}

// While the core writes, its readers open and close, designers' databases open and close beside it, and another
// program opens it, writes and closes it, time after time: the process holds its locks on the core throughout, so that
// the other program never takes itself for the last connection and deletes the log under the writer, and the core
// comes back whole with every write that was answered.
TEST_F(Storage, TheCoresLocksLastAsLongAsItsConnectionsWhateverOthersOpenAndClose) {
    const auto anna = must(create_user(core, "anna", "hash", Role::Designer));
    const Path log = core_file.native() + "-wal";
    std::atomic<bool> is_done = false;
    std::vector<std::string> answered;
    std::jthread writer([&] {
        for (int count = 0; !is_done || count < 100; ++count) {
            const auto key = fmt::format("ours {}", count);
            if (core.transaction([&] { return set_setting(core, key, "written"); })) answered.push_back(key);
            // Room for the other program's writes, which wait in turns of their own.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::jthread designers([&] {
        for (int round = 0; !is_done; ++round) {
            DesignerDb opened(scratch.path() / fmt::format("designer{}.db", round % 4), core);
            must(save_project(opened, {.site = "a", .owner_id = anna, .saver_id = anna, .name = "A", .body = "{}"}));
            EXPECT_EQ(must(list_versions(opened, "a"))[0]["by"], "anna");
        }
    });
    std::jthread core_readers([&] {
        while (!is_done) {
            // More at once than the core keeps, so that some close again.
            std::vector<std::jthread> crowd;
            for (int read = 0; read < 8; ++read) {
                crowd.emplace_back([&] { EXPECT_TRUE(core.select("SELECT count(*) FROM settings a, settings b")); });
            }
            crowd.clear();
            core.close_surplus_readers();
        }
    });

    std::vector<std::string> answered_elsewhere;
    for (int run = 0; run < 30; ++run) {
        const auto key = fmt::format("theirs {}", run);
        auto other_program =
            must(ChildProcess::start({.words =
                                          {
                                              "sqlite3",
                                              "-cmd",
                                              ".timeout 10000",
                                              core_file.native(),
                                              fmt::format("INSERT INTO settings VALUES ('{}', 'written');"
                                                          "SELECT count(*) FROM settings;",
                                                          key),
                                          },
                                      .output = scratch.path() / "other.out"}));
        // A failure ends the runs, not the test, so that the threads above stop.
        if (other_program.wait() != 0) {
            ADD_FAILURE() << read_file(scratch.path() / "other.out").value_or("");
            break;
        }
        answered_elsewhere.push_back(key);
        if (!std::filesystem::exists(log)) {
            ADD_FAILURE() << "the other program took itself for the last connection";
            break;
        }
    }
    is_done = true;
    writer.join();
    designers.join();
    core_readers.join();

    core.close();
    EXPECT_FALSE(std::filesystem::exists(log)) << "the last connection empties the log";
    CoreDb again(core_file);
    EXPECT_EQ(query_text(again, "PRAGMA integrity_check"), "ok");
    for (const auto& key : answered) EXPECT_EQ(must(get_setting(again, key)), "written") << key;
    for (const auto& key : answered_elsewhere) EXPECT_EQ(must(get_setting(again, key)), "written") << key;
}

// A writer of one transaction after another, as a large save is, lets a write that waits in after the transaction under
// way, whether the write is grouped or not: it never waits for the writer to finish.
TEST_F(Storage, AWriterOfManyTransactionsLetsTheOthersInBetweenThem) {
    constexpr int most_transactions = 5000;
    std::atomic<bool> is_waiting = false;
    std::atomic<bool> is_done = false;
    std::atomic<int> transactions = 0;
    std::atomic<int> transactions_while_waiting = 0;
    std::jthread writer([&] {
        for (int count = 0; count < most_transactions && !is_done; ++count) {
            must(designer.transaction([&] {
                ++transactions;
                if (is_waiting) ++transactions_while_waiting;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return set_setting(designer, "writer", std::to_string(count));
            }));
        }
    });
    while (transactions < 3) std::this_thread::yield();

    // Each stops the count as it gets its turn.
    const auto write = [&](std::string_view key) {
        is_waiting = false;
        return set_setting(designer, key, "in");
    };
    const std::function<DbResult<>()> writes[] = {
        [&] { return designer.grouped([&] { return write("visitor"); }); },
        [&] { return designer.transaction([&] { return write("designer"); }); },
    };
    for (const auto& each : writes) {
        transactions_while_waiting = 0;
        is_waiting = true;
        must(each());
        // The one under way as the write came, and one that may have begun just before it asked for its turn.
        EXPECT_LE(transactions_while_waiting, 2);
    }
    is_done = true;
}

// Hands in the writes while a commit is under way, so that they are committed in the next group, and gives what
// each of them was told.
std::vector<DbResult<>> in_one_group(Db& db, const std::vector<std::function<DbResult<>()>>& writes) {
    std::promise<void> committing;
    std::promise<void> handed_in;
    std::jthread first([&] {
        must(db.grouped([&] {
            committing.set_value();
            handed_in.get_future().wait();
            return DbResult<>();
        }));
    });
    committing.get_future().wait();
    std::vector<DbResult<>> outcomes(writes.size());
    std::latch started(static_cast<ptrdiff_t>(writes.size()));
    {
        std::vector<std::jthread> threads;
        for (size_t index = 0; index < writes.size(); ++index) {
            threads.emplace_back([&, index] {
                started.count_down();
                try {
                    outcomes[index] = db.grouped(writes[index]);
                } catch (const std::exception& thrown) {
                    outcomes[index] = std::unexpected(DbError{{std::string("thrown: ") + thrown.what()}});
                }
            });
        }
        started.wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        handed_in.set_value();
    }
    return outcomes;
}

TEST_F(Storage, WritesCommittedTogetherFailAlone) {
    must(set_setting(core, "taken", "set"));
    const auto set = [&](std::string key) { return [&, key] { return set_setting(core, key, "set"); }; };
    // Twice, so that SQLite undoes the whole transaction before some of the others and after some.
    const auto undo_all = [&] { return core.execute("INSERT OR ROLLBACK INTO settings VALUES ('taken', '')"); };
    const auto outcomes = in_one_group(core, {
                                                 set("a"),
                                                 [&]() -> DbResult<> {
                                                     TRY(set_setting(core, "failed", "set"));
                                                     return std::unexpected(DbError{{"no"}});
                                                 },
                                                 []() -> DbResult<> { throw std::runtime_error("no"); },
                                                 undo_all,
                                                 set("b"),
                                                 undo_all,
                                                 set("e"),
                                             });
    EXPECT_TRUE(outcomes[0]);
    EXPECT_EQ(error_of(outcomes[1]), "no");
    EXPECT_EQ(error_of(outcomes[2]), "thrown: no");
    EXPECT_EQ(error_of(outcomes[3]), "UNIQUE constraint failed: settings.key");
    EXPECT_TRUE(outcomes[4]);
    EXPECT_EQ(error_of(outcomes[5]), "UNIQUE constraint failed: settings.key");
    EXPECT_TRUE(outcomes[6]);

    CoreDb other_program(core_file);
    EXPECT_EQ(query_text(other_program, "SELECT group_concat(key) FROM (SELECT key FROM settings ORDER BY key)"),
              "a,b,e,taken");
    must(core.execute("DELETE FROM settings WHERE key = 'taken'"));

    // A group whose commit fails keeps none of its writes, and tells each.
    const auto unkept = in_one_group(
        core, {
                  set("c"),
                  [&]() -> DbResult<> {
                      // Checked only as the group commits.
                      TRY(core.execute("PRAGMA defer_foreign_keys = ON"));
                      return core.execute("INSERT INTO sessions(token, user_id, created) VALUES ('t', 9, 0)");
                  },
              });
    for (const auto& outcome : unkept) EXPECT_EQ(error_of(outcome), "FOREIGN KEY constraint failed");
    EXPECT_EQ(must(get_setting(other_program, "c")), std::nullopt);

    // Within a transaction it is a part of that.
    EXPECT_FALSE(core.transaction([&]() -> DbResult<> {
        must(core.grouped(set("d")));
        return std::unexpected(DbError{{"no"}});
    }));
    EXPECT_EQ(must(get_setting(other_program, "d")), std::nullopt);
}

// SQLite would copy the log into the database inside the commit that makes it long, holding the connection meanwhile.
TEST_F(Storage, CopiesALongLogIntoTheDatabaseOnceTheCommitIsDone) {
    const auto bytes = [&](std::string_view suffix) {
        return std::filesystem::file_size(core_file.native() + std::string(suffix));
    };
    const std::string page_and_more(5000, 'x');
    for (int key = 0; key < 600; ++key) {
        must(core.execute_unsynced("INSERT INTO settings(key, value) VALUES (?1, ?2)", {key, page_and_more}));
    }
    EXPECT_GT(bytes(""), 2'000'000U) << "small commits are copied as they add up";
    EXPECT_LT(bytes("-wal"), 16U << 20U);

    const std::string large(24 << 20, 'y');
    must(core.transaction(
        [&] { return core.execute("INSERT INTO settings(key, value) VALUES ('large', ?1)", {large}); }));
    EXPECT_EQ(bytes("-wal"), 0U) << "a long log is emptied after its copy";
    EXPECT_GT(bytes(""), large.size());

    CoreDb other_program(core_file);
    EXPECT_EQ(query_row(other_program, "SELECT length(value) AS n FROM settings WHERE key = 'large'")["n"],
              json::Value(std::ssize(large)));
    EXPECT_EQ(query_row(other_program, "SELECT count(*) AS n FROM settings")["n"], json::Value(601));
}

TEST_F(Storage, NothingIsWrittenWhereItWouldNotLast) {
    must(write_file(scratch.path() / "junk.db", std::string(4096, 'x')));
    DesignerDb junk(scratch.path() / "junk.db", core);
    EXPECT_EQ(error_of(set_setting(junk, "key", "")), "file is not a database");

    EXPECT_EQ(error_of(set_setting(*DesignerDb::empty(core), "key", "")), "attempt to write a readonly database");

    designer.close();
    EXPECT_EQ(error_of(set_setting(designer, "key", "")), "the database is closed");
}

TEST_F(Storage, KeepsSixtyVersionsAndTheLastOfEachRecentDay) {
    const auto save = [&](const std::string& body) {
        return must(save_project(designer, {.site = "a", .owner_id = 1, .saver_id = 1, .name = "A", .body = body}));
    };
    const std::pair<std::string, int> earlier[] = {{"too old", 91}, {"morning", 5}, {"evening", 5}};
    for (const auto& [body, days_ago] : earlier) {
        save(body);
        const auto noon = (now_secs() / seconds_per_day - days_ago) * seconds_per_day + seconds_per_day / 2;
        must(designer.execute("UPDATE versions SET saved = ?2 WHERE body = ?1", {body, noon}));
    }
    for (int i = 0; i < 60; ++i) EXPECT_TRUE(save(std::to_string(i)));
    EXPECT_FALSE(save("59")) << "the same body again";

    const auto versions = query_rows(designer, "SELECT body FROM versions ORDER BY id");
    ASSERT_EQ(versions.size(), 61);
    EXPECT_EQ(versions[0]["body"], "evening");
}

TEST_F(Storage, AVersionWrittenAheadOfItsBodyGoesUnlessTheBodyIsStored) {
    // Long enough to be stored apart from its version.
    const auto save = [&](std::string_view word) {
        const auto body = std::string(4 << 20, ' ') + std::string(word);
        return save_project(designer, {.site = "a", .owner_id = 1, .saver_id = 1, .name = "A", .body = body});
    };
    const auto bodies = [&] {
        return query_text(designer, "SELECT group_concat(ltrim(body)) FROM (SELECT body FROM versions ORDER BY id)");
    };
    must(save("first"));
    EXPECT_TRUE(must(save("second")));
    must(designer.execute("CREATE TRIGGER broken BEFORE UPDATE ON projects BEGIN SELECT RAISE(ABORT, 'broken'); END"));
    EXPECT_EQ(error_of(save("third")), "broken");
    EXPECT_EQ(query_text(designer, "SELECT ltrim(body) FROM projects"), "second");
    EXPECT_EQ(bodies(), "first,second");

    // As a crash between the two leaves it.
    const auto ahead =
        must(designer.insert("INSERT INTO versions(project_id, saved, user_id, body) VALUES ('a', 0, 1, 'fourth')"));
    must(designer.execute("INSERT INTO versions_ahead VALUES (?1)", {ahead}));
    EXPECT_EQ(bodies(), "first,second,fourth");
    const DesignerDb opened_again(scratch.path() / "data.db", core);
    EXPECT_EQ(bodies(), "first,second");
}

}  // namespace
}  // namespace quenro
