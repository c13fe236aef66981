/*
 * Checks that the summary kept in each project's row (pages, publish, share, shop flag, forms
 * address) agrees with what summarize_project reads from the saved body. The tests save through
 * the fixture, then compare three views of a project: the raw columns, project_summary and the
 * list. The later tests rebuild an older table by hand, close the database by ending its scope,
 * and open it again to see what opening repairs. All of them share one scratch folder and one core
 * database, whose user owns each project.
 */
#include "db/projects.h"

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "db/copies.h"
#include "db/users.h"
#include "json/json.h"
#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

using json::Object;

struct ProjectSummaries : testing::Test {
    void SetUp() override { user_id = must(create_user(core, "anna", "hash", Role::Designer)); }

    // The caller owns the handle, and the file closes when that goes out of scope. Tests that need
    // a fresh opening end the first handle's scope before they call this again.
    std::unique_ptr<DesignerDb> open(std::string_view file = "data.db") {
        return std::make_unique<DesignerDb>(scratch.path() / file, core);
    }

    // Saving a site again replaces its body, so three saves of "menu" still leave one project in
    // the list.
    void save(DesignerDb& db, std::string_view site, std::string_view body) {
        must(save_project(db, {.site = site, .owner_id = user_id, .saver_id = user_id, .name = "A", .body = body}));
    }

    // What the columns hold, read apart from the list, which would make up for a row without them.
    ProjectSummary stored(DesignerDb& db, std::string_view site) {
        const auto row =
            query_row(db, "SELECT pages, publish, share, shop, forms_url FROM projects WHERE id = ?1", {site});
        // The fallback of i64_or() would let a NULL pass for a count, so a row that was never
        // summarised has to be caught here.
        EXPECT_TRUE(row["pages"].is_integer()) << site;
        return {.pages = row["pages"].i64_or(),
                .publish = row["publish"].string_or(),
                .share = must(json::parse(row["share"].string_or())),
                .has_shop = row["shop"].i64_or() != 0,
                .forms_url = row["forms_url"].string_or()};
    }

    // The closed file as a later run finds it, put in its place anew as a restored copy is: within a run, a database is
    // brought up to date once.
    void as_a_later_run_finds_it(std::string_view file = "data.db") {
        const auto path = scratch.path() / file;
        // The rename replaces the original with its copy, so the path leads to a different file
        // with the same bytes. The database has to be closed before this.
        std::filesystem::copy_file(path, path.string() + ".copy");
        std::filesystem::rename(path.string() + ".copy", path);
    }

    // The order of these members matters: core_file is built from scratch and core from core_file.
    // They are destroyed in reverse, so the core database closes before its folder goes.
    TemporaryFolder scratch = scratch_folder();
    Path core_file = scratch.path() / "core.db";
    CoreDb core{core_file};
    int64_t user_id = 0;
};

TEST(ProjectSummary, ComesFromTheTextOfTheDocument) {
    // A field of the wrong type counts as absent: pages given as an object is 0 and publish given
    // as 5 is empty, while share keeps whatever JSON it holds. The shop flag follows the exact
    // text "cart":true, so a space after the colon leaves it false. A document that breaks off
    // gives the empty summary, even with pages and a cart before the break.
    const struct {
        std::string_view body;
        ProjectSummary summary;
    } cases[] = {
        {R"({"pages":[{"title":"A"},{}],"publish":"anna/menu","share":"asset:a.png","assets":{"a":"x"},)"
         R"("forms_url":"https://x.example/api/form/menu"})",
         {.pages = 2, .publish = "anna/menu", .share = "asset:a.png", .forms_url = "https://x.example/api/form/menu"}},
        {R"({"pages":{"a":1},"publish":5,"share":{"url":[1.5,-2,"é\n"]}})",
         {.share = must(json::parse(R"({"url":[1.5,-2,"é\n"]})"))}},
        {R"({"root":"n1","nodes":{"n1":{"id":"n1","cart":true}}})", {.has_shop = true}},
        {R"({"nodes":{"n1":{"cart": true}}})", {}},
        {R"({"pages":[1],"cart":true,)", {}},
        {"[]", {}},
        {"", {}},
    };
    for (const auto& [body, summary] : cases) EXPECT_EQ(summarize_project(body), summary) << body;
}

TEST_F(ProjectSummaries, EverySaveStoresTheSummaryOfItsBody) {
    const auto db = open();
    // The first body has escapes that must come out as plain characters, the second has numbers at
    // the edge of their types, which must survive being stored as text.
    const std::string_view bodies[] = {
        R"({"pages":[{},{},{}],"publish":"anna/menu","share":"https:\/\/example.org\/\u00e9.png","forms_url":"x"})",
        R"({"pages":[],"publish":"menu","share":{"w":1e300,"n":18446744073709551615,"m":-1}})",
        R"({"nodes":{"n1":{"cart":true}}})",
    };
    // One site takes all the bodies in turn, so a value left over from the save before would show:
    // the third has no publish, and must not keep "menu".
    for (const auto body : bodies) {
        save(*db, "menu", body);
        EXPECT_EQ(stored(*db, "menu"), summarize_project(body)) << body;
        EXPECT_EQ(project_summary(*db, "menu"), summarize_project(body)) << body;
    }

    save(*db, "cafe", bodies[0]);
    const auto list = must(list_projects(*db, user_id));
    ASSERT_EQ(list.size(), 2);
    // The time of saving differs from run to run, so it is taken from the result itself. The size
    // is the length of the body in bytes.
    EXPECT_EQ(list[1], (Object{{"id", "menu"},
                               {"name", "A"},
                               {"saved", list[1]["saved"]},
                               {"size", bodies[2].size()},
                               {"owner", "anna"},
                               {"mine", 1},
                               {"new_entries", 0},
                               {"new_orders", 0},
                               {"pages", 0},
                               {"publish", ""},
                               {"share", nullptr},
                               {"shop", true}}));
    EXPECT_EQ(list[0]["share"], "https://example.org/é.png");
    // A site that isn't there gives an empty summary and no error.
    EXPECT_EQ(project_summary(*db, "none"), ProjectSummary{});
}

TEST_F(ProjectSummaries, ADatabaseFromBeforeSummariesGetsThemWhenOpened) {
    const std::string body = R"({"pages":[{}],"publish":"anna/menu","share":"a.png","x":"y"})";
    {
        // The table as it was, with a project saved then.
        const auto db = open();
        // The index goes first, since SQLite refuses to drop a column that an index still uses.
        for (const auto* statement :
             {"DROP INDEX projects_listed", "ALTER TABLE projects DROP COLUMN pages",
              "ALTER TABLE projects DROP COLUMN publish", "ALTER TABLE projects DROP COLUMN share",
              "ALTER TABLE projects DROP COLUMN shop"}) {
            must(db->execute(statement));
        }
        // Written in plain SQL, because a save would need the columns just dropped.
        must(db->execute("INSERT INTO projects(id, user_id, name, saved, body) VALUES ('menu', ?1, 'A', 1, ?2)",
                         {user_id, body}));
    }

    // Columns that are missing are added and filled by a second opening in the same run, with no
    // need for as_a_later_run_finds_it().
    const auto db = open();
    EXPECT_EQ(stored(*db, "menu"), summarize_project(body));
    EXPECT_EQ(must(list_projects(*db, user_id))[0]["publish"], "anna/menu");
    EXPECT_EQ(query_text(*db, "SELECT name FROM sqlite_schema WHERE name = 'projects_listed'"), "projects_listed");

    // After the upgrade a save must write the whole summary, so the page and the share of the old
    // body are gone.
    save(*db, "menu", R"({"publish":"menu"})");
    EXPECT_EQ(stored(*db, "menu"), (ProjectSummary{.publish = "menu"}));
}

TEST_F(ProjectSummaries, ADatabaseFromBeforeTheFormsAddressGetsItWhenOpened) {
    const std::string body = R"({"pages":[{}],"publish":"anna/menu","forms_url":"https://x.example/api/form/menu"})";
    {
        const auto db = open();
        save(*db, "menu", body);
        must(db->execute("ALTER TABLE projects DROP COLUMN forms_url"));
    }
    EXPECT_EQ(stored(*open(), "menu"), summarize_project(body));
}

// A copy of another's document names the other's forms in its body, and so in the summary that an earlier version
// made of it. Opened now, each project's forms address is its own, or none, as a save would make it.
TEST_F(ProjectSummaries, AnUpgradeGivesEachProjectItsOwnFormsAddress) {
    const std::string original = "https://x.example/api/form/menu";
    const std::string document = R"({"pages":[{}],"forms_url":")" + original + R"("})";
    // The first layout lacks the column. The second has it filled straight from each body, so the
    // copy's row holds the address of "menu", and user_version is set back to 0 so that the next
    // opening does its upgrade again.
    const struct {
        std::string_view name;
        std::vector<std::string_view> as_it_was;
    } layouts[] = {
        {.name = "from before the address", .as_it_was = {"ALTER TABLE projects DROP COLUMN forms_url"}},
        {.name = "of the last release",
         .as_it_was = {"UPDATE projects SET forms_url = json_extract(body, '$.forms_url')", "PRAGMA user_version = 0"}},
    };
    for (const auto& [name, as_it_was] : layouts) {
        SCOPED_TRACE(name);
        {
            // Each layout has a file of its own, named after it, so the second doesn't start from
            // what the first left.
            const auto db = open(name);
            save(*db, "menu", document);
            save(*db, "menu-copy", document);
            for (const auto statement : as_it_was) must(db->execute(statement));
        }
        const auto db = open(name);
        EXPECT_EQ(stored(*db, "menu").forms_url, original);
        EXPECT_EQ(stored(*db, "menu-copy").forms_url, "");
        EXPECT_EQ(must(project_summary(*db, "menu-copy")).forms_url, "");
        // Only the address is withheld from the copy; the rest of its summary is still read from
        // the body.
        EXPECT_EQ(stored(*db, "menu-copy").pages, 1);
    }
}

TEST_F(ProjectSummaries, ARowWithoutItsSummaryIsListedFromItsBody) {
    const std::string body = R"({"pages":[{},{}],"publish":"anna/menu"})";
    {
        const auto db = open();
        save(*db, "menu", "{}");
        // This changes the body without a save. NULL pages mark the summary as missing, while the
        // other columns still describe "{}", so both readers have to go back to the body to find
        // "anna/menu".
        must(db->execute("UPDATE projects SET body = ?1, pages = NULL", {body}));

        EXPECT_EQ(must(list_projects(*db, user_id))[0]["pages"], 2);
        EXPECT_EQ(project_summary(*db, "menu"), summarize_project(body));
    }
    // The temporary handle closes at the end of this statement, which leaves the file free to be
    // replaced next.
    EXPECT_TRUE(query_row(*open(), "SELECT pages FROM projects")["pages"].is_null()) << "opened again, not upgraded";
    as_a_later_run_finds_it();
    EXPECT_EQ(stored(*open(), "menu"), summarize_project(body)) << "summarised when a later run opens it";
}

TEST_F(ProjectSummaries, AnAdoptedDatabaseIsSummarisedAgain) {
    const auto db = open();
    save(*db, "menu", R"({"pages":[{}],"share":"https://cloud.example/api/form/menu/a.png"})");
    // Adopting swaps the old address for the new one inside the document. The share column repeats
    // part of that document, so it would keep the old address if the summary weren't made again.
    must(adopt_copied_database(*db, "https://cloud.example/api/form/", "http://copy.example/api/form/"));

    EXPECT_EQ(stored(*db, "menu").share, "http://copy.example/api/form/menu/a.png");
    EXPECT_EQ(stored(*db, "menu").pages, 1);
}

}  // namespace
}  // namespace quenro
