/*
 * Checks what the server does to published sites when it starts: it writes missing ones again,
 * clears what an interrupted publish left, and renews the script inside pages. Each test publishes
 * through the server, then damages the files, stops the server or kills it, and starts it again.
 * The results are read from the pages it serves, the folder of anna's sites and the log. Some of
 * the work can go on after the start, so those tests poll for its result.
 */
#include <atomic>
#include <csignal>
#include <thread>

#include <gmock/gmock.h>

#include "base/number.h"
#include "base/text.h"
#include "publishing_fixture.h"

namespace quenro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Start : public PublishingFixture {};

TEST_F(Start, WritesAgainOnlyWhatItsOwnerHadOnLine) {
    for (const auto* name : {"lost", "intact", "withdrawn"}) publish_site(server, anna, name, small_site(name));
    server.call(anna, del("/api/projects/withdrawn/publish"));
    save_site(server, server.account("bob"), "intruder", small_site("Mine", "Hello", {{"publish", "anna/offer"}}));
    must(remove_path(annas_sites() / "lost"));
    // Looks like the unfinished write of a site, naming a real project as its owner. It has to be
    // gone after the start, and not be taken for the missing site.
    must(write_file(annas_sites() / ".tmp-1" / ".owner", "lost"));

    server.restart();
    EXPECT_THAT(fetch("anna/lost/").body, HasSubstr("Hello"));
    EXPECT_THAT(names_in_annas_sites(), ElementsAre("index.html", "intact", "lost"));
    EXPECT_EQ(fetch("withdrawn/").status, 404);
    EXPECT_THAT(server.log(), HasSubstr("Quenro: wrote 1 published site(s) again (their files were missing)\n"));
}

TEST_F(Start, WritesAMissingSiteBeforeOpeningEveryDatabase) {
    publish_site(server, anna, "lost", small_site("lost"));
    ASSERT_EQ(server.stop(SIGTERM), 0);
    must(remove_path(annas_sites() / "lost"));
    // Accounts whose databases the checks open one by one, each made on the way.
    constexpr int accounts = 100;
    must(
        server.core_db()->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                                  "INSERT INTO users(name, hash, created) SELECT 'z' || i, 'none', 0 FROM n",
                                  {accounts}));

    // Lets start() return while the checks still run; otherwise all the databases would be open
    // before the first fetch.
    server.setup.waits_for_start_checks = false;
    server.start();
    ASSERT_TRUE(eventually([&] { return fetch("anna/lost/").status == 200; }));
    // A folder appears for each account whose database is opened, so fewer than 50 means that the
    // site came back before half of the checks were done.
    EXPECT_LT(list_folder(server.data_dir() / "designers").size(), size_t{accounts / 2});
}

TEST_F(Start, WritesNoSiteAgainThatIsWhole) {
    publish_site(server, anna, "p", small_site("Menu"));
    publish_site(server, anna, "q", small_site("Lunch"));
    server.call(server.admin(), put("/api/config", json::Object{{"home", "anna/menu"}}));

    server.restart();
    EXPECT_THAT(server.log(), testing::Not(HasSubstr("published site(s) again")));
    EXPECT_THAT(server.send(get("/")).body, HasSubstr("Hello"));
    EXPECT_THAT(fetch("anna/").body, HasSubstr("2 sites"));
}

TEST_F(Start, AnAcknowledgedPublishOutlastsBeingKilled) {
    publish_site(server, anna, "p");
    std::atomic<int> acknowledged = 0;

    for (int crash = 0; crash < 4; ++crash) {
        const int first = acknowledged + 1;
        std::jthread editor([&] {
            // The loop's last part stores the edition just published and then moves on, so an
            // edition counts as acknowledged only after its publish was answered with 200. The
            // kill makes a request fail, which ends the thread.
            for (int edition = first;; acknowledged = edition++) {
                server.send(anna, put("/api/projects/p", small_site("Menu", fmt::format("Edition {}!", edition))));
                if (server.send(anna, publish("p")).status != 200) return;
            }
        });
        // The next publish is under way when its temporary folder shows.
        EXPECT_TRUE(eventually([&] { return acknowledged >= first && names_in_annas_sites().size() > 2; }));
        server.stop(SIGKILL);
        // The editor has to end before the server is back, or it could go on publishing to the new
        // one.
        editor.join();
        server.start();

        const auto page = fetch("anna/menu/").body;
        const auto edition = before_any(split_last(page, "Edition ").value_or(Halves{}).after, "!");
        // The page may be one ahead: killed after edition 5 was written but before its answer
        // came, acknowledged is 4 and the page says 5. A page without an edition gives no number,
        // which compares as less than any and fails.
        EXPECT_GE(parse_integer(edition), acknowledged.load());
        EXPECT_THAT(page, testing::EndsWith("</html>\n"));
        EXPECT_THAT(names_in_annas_sites(), ElementsAre("index.html", "menu"));
    }
}

TEST_F(Start, BringsTheSiteScriptUpToDate) {
    publish_site(server, anna, "p");
    const auto current = fetch("anna/menu/").body;
    const auto older = replace_all(current, "W.__qelSite=1;", "W.__qelSite=1;older();");
    // Ends in the middle of the script, so there is no end up to which it could be replaced, and
    // the page must stay as it is.
    const auto unclosed = older.substr(0, older.find("older();"));
    // Fails if the marker is no longer in the page, since then nothing was replaced and the test
    // would prove nothing.
    ASSERT_NE(older, current);
    must(write_file(annas_sites() / "menu" / "zh" / "index.html", older));
    must(write_file(annas_sites() / "menu" / "unclosed.html", unclosed));
    must(write_file(server.data_dir() / "sites" / "unowned" / "index.html", older));

    server.restart();
    ASSERT_TRUE(eventually([&] { return server.log().contains("brought up to date"); }));
    EXPECT_THAT(server.log(), HasSubstr("Quenro: the site script brought up to date in 2 published pages\n"));
    // The whole page is compared, so the update may change nothing but the script.
    EXPECT_TRUE(fetch("anna/menu/zh/").body == current);
    EXPECT_TRUE(fetch("unowned/").body == current);
    EXPECT_TRUE(fetch("anna/menu/unclosed.html").body == unclosed);
}

}  // namespace
}  // namespace quenro
