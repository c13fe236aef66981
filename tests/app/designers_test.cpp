#include "app/designers.h"

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "db/settings.h"
#include "db/users.h"
#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

// Room for two databases with a reader each, or four without.
constexpr size_t most_connections = 4;

struct BoundedDesigners : testing::Test {
    BoundedDesigners() {
        for (int index = 0; index < 12; ++index) {
            names.push_back(fmt::format("d{}", index));
            must(create_user(core, names.back(), "", Role::Designer));
        }
    }

    void expect_within_bound() {
        EXPECT_LE(designers.connections().in_use(), most_connections);
        EXPECT_LE(designers.open_databases(), most_connections);
    }

    TemporaryFolder scratch = scratch_folder();
    Path core_file = scratch.path() / "quenro.db";
    CoreDb core{core_file};
    Designers designers{scratch.path() / "designers", core, most_connections};
    std::vector<std::string> names;
};

TEST_F(BoundedDesigners, MoreThanTheBoundAreEachServedAndKeepWhatTheyWrote) {
    std::map<std::string, int> first_openings;
    designers.set_first_opening([&](std::string_view /*name*/, DesignerDb& db) {
        ++first_openings[must(get_setting(db, "name")).value_or("")];
    });

    for (int round = 0; round < 3; ++round) {
        for (const auto& name : names) {
            const auto db = designers.database_of(name);
            if (round == 0) {
                must(set_setting(*db, "name", name));
            } else {
                EXPECT_EQ(must(get_setting(*db, "name")), name);
            }
            expect_within_bound();
        }
    }
    // The first opening found no setting yet; every later one was a reopening.
    EXPECT_EQ(first_openings, (std::map<std::string, int>{{"", 12}}));
}

TEST_F(BoundedDesigners, AHandleInUseOutlastsTheOthersComingAndGoing) {
    const auto kept = designers.database_of("d0");
    must(set_setting(*kept, "name", "d0"));
    for (const auto& name : names) must(set_setting(*designers.database_of(name), "name", name));

    EXPECT_EQ(must(get_setting(*kept, "name")), "d0");
    EXPECT_EQ(designers.database_of("d0"), kept);
    expect_within_bound();

    // Those idle close; the one in use stays.
    EXPECT_GT(designers.close_idle(std::chrono::seconds(0)), 0U);
    EXPECT_EQ(designers.open_databases(), 1U);
    EXPECT_EQ(must(get_setting(*kept, "name")), "d0");
    EXPECT_EQ(must(get_setting(*designers.database_of("d5"), "name")), "d5");
}

TEST_F(BoundedDesigners, BeyondTheBoundOnlyWhileEveryOneIsInUse) {
    std::vector<std::shared_ptr<DesignerDb>> all;
    for (const auto& name : names) all.push_back(designers.database_of(name));
    for (const auto& db : all) must(db->check_open());
    EXPECT_EQ(designers.open_databases(), names.size());

    all.clear();
    (void)designers.database_of("d0");
    expect_within_bound();
}

TEST_F(BoundedDesigners, OneKeptClosedStaysClosedUntilTheWorkIsDone) {
    const auto before = designers.database_of("d1");
    must(set_setting(*before, "name", "d1"));
    must(designers.while_closed("d1", [&]() -> Result<void> {
        EXPECT_FALSE(before->check_open());
        // Others come and go meanwhile.
        for (const auto& name : names) {
            if (name != "d1") must(set_setting(*designers.database_of(name), "name", name));
        }
        return remove_path(designers.folder_of("d1"));
    }));
    const auto after = designers.database_of("d1");
    EXPECT_NE(after, before);
    EXPECT_EQ(must(get_setting(*after, "name")), std::nullopt);
    expect_within_bound();
}

// The readers that a crowd of one's reads opened beyond those kept hold their places until their database closes, as
// SQLite keeps their descriptors until then: room for another database comes from closing that one once it is idle.
TEST(CrowdedDesigners, GiveBackTheReadersOfACrowdAsTheirDatabaseCloses) {
    const auto scratch = scratch_folder();
    const auto core_file = scratch.path() / "quenro.db";
    CoreDb core{core_file};
    for (const auto* name : {"crowded", "other"}) must(create_user(core, name, "", Role::Designer));
    Designers designers{scratch.path() / "designers", core, 8};
    {
        const auto crowded = designers.database_of("crowded");
        must(crowded->execute(R"(
            CREATE TABLE numbers AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250)
                SELECT i FROM n)"));
        std::vector<std::jthread> reads;
        for (int read = 0; read < 6; ++read) {
            reads.emplace_back([&] {
                must(crowded->select("SELECT count(*) FROM numbers a, numbers b, numbers c WHERE a.i + b.i + c.i > 0"));
            });
        }
    }
    EXPECT_EQ(designers.connections().in_use(), 7U) << "the writer and a reader for each read";
    EXPECT_EQ(designers.close_idle(std::chrono::hours(1)), 0U);
    EXPECT_EQ(designers.connections().in_use(), 7U) << "the readers beyond those kept closed, but not their files";

    const auto other = designers.database_of("other");
    EXPECT_EQ(must(get_setting(*other, "key")), std::nullopt);
    EXPECT_EQ(other->connection_count(), 2U) << "the writer and a reader";
    EXPECT_EQ(designers.open_databases(), 1U);
    EXPECT_EQ(designers.connections().in_use(), 2U);
}

// A large database from before an index gets it as the server starts, ahead of its visitors' writes, once for each
// version; a small one gets it as it opens.
TEST_F(BoundedDesigners, LargeDatabasesAreBroughtUpToDateOnceForEachVersion) {
    const auto has_index = [&](std::string_view name) {
        return !query_rows(*designers.database_of(name), "SELECT 1 FROM sqlite_schema WHERE name = 'orders_by_number'")
                    .empty();
    };
    const auto from_before_the_index = [&](std::string_view name) {
        must(designers.database_of(name)->execute("DROP INDEX orders_by_number"));
    };
    must(set_setting(*designers.database_of("d0"), "large", std::string(1 << 20, 'x')));
    from_before_the_index("d0");
    from_before_the_index("d1");
    designers.close_idle(std::chrono::seconds(0));

    designers.upgrade_large_databases(1 << 19);
    EXPECT_EQ(designers.open_databases(), 1U) << "the large one alone";
    EXPECT_TRUE(has_index("d0"));
    EXPECT_TRUE(has_index("d1")) << "as it opened";

    from_before_the_index("d0");
    designers.close_idle(std::chrono::seconds(0));
    designers.upgrade_large_databases(1 << 19);
    EXPECT_EQ(designers.open_databases(), 0U) << "brought up to this version already";
}

// A version is noted as done only once every large database is up to date: one that won't open is tried again at the
// next start, and the others with it.
TEST_F(BoundedDesigners, ALargeDatabaseThatWontOpenIsLeftForTheNextStart) {
    const auto digest = DesignerDb::schema_digest();
    must(set_setting(*designers.database_of("d0"), "large", std::string(1 << 20, 'x')));
    (void)designers.database_of("d1");
    designers.close_idle(std::chrono::seconds(0));
    const auto spoilt = designers.database_file_of("d1");
    must(write_file(spoilt, std::string(1 << 20, 'x')));

    designers.upgrade_large_databases(1 << 19);
    EXPECT_FALSE(were_brought_up_to(core, digest));

    must(remove_path(spoilt));
    designers.upgrade_large_databases(1 << 19);
    EXPECT_TRUE(were_brought_up_to(core, digest));
}

}  // namespace
}  // namespace quenro
