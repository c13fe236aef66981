/*
 * Checks what goes and what stays when a project gets a new address, is taken off line or is
 * deleted. The tests send requests to the fixture's server and then look behind the answers: at
 * the designer's database, the folder of her published sites and the domains that point at them.
 * Some of the setup is written straight into the databases and folders, past the server. Failures
 * are forced with triggers, which stay in force until they are dropped.
 */
#include <atomic>
#include <thread>

#include <gmock/gmock.h>

#include "base/number.h"
#include "db/settings.h"
#include "publishing_fixture.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;
using testing::ElementsAre;

TestRequest form_post(std::string_view site) {
    return {.method = "POST",
            .target = fmt::format("/api/form/{}/contact", site),
            .headers = {{"content-type", "application/x-www-form-urlencoded"}},
            .body = "message=Hello"};
}

// Sends the name as it was typed, since trimming and lowering it is the server's part: " Lunch "
// ends as anna/lunch.
TestRequest move_to(std::string_view name) {
    return post("/api/projects/p/address", Object{{"slug", name}});
}

class Removal : public PublishingFixture {};

// A name given while the site is off line is only stored, and the next publish uses it. Once the
// site is on line, a new name moves its folder at once and drops the domain bound to the old
// address instead of carrying it along.
TEST_F(Removal, ANewNameMovesOnlyASiteThatWasPublished) {
    save_site(server, anna, "p");
    const std::string rule = "Small letters, digits and dashes, please";
    server.expect({
        {.name = "empty", .as = anna, .request = move_to(" "), .status = 400, .contains = rule},
        {.name = "reserved", .as = anna, .request = move_to("Images"), .status = 400, .contains = rule},
        {.name = "a path", .as = anna, .request = move_to("bob/menu"), .status = 400, .contains = rule},
        {.name = "named", .as = anna, .request = move_to(" Lunch "), .has = Object{{"ok", true}}},
        {.name = "still off line", .request = get("/sites/anna/lunch/"), .status = 404},
        {.name = "published", .as = anna, .request = publish("p"), .has = Object{{"name", "anna/lunch"}}},
    });

    add_domain("lunch.example", "anna/lunch");
    server.expect(
        {{.name = "moved", .as = anna, .request = move_to("dinner"), .has = Object{{"name", "anna/dinner"}}}});
    EXPECT_THAT(names_in_annas_sites(), ElementsAre("dinner", "index.html"));
    EXPECT_EQ(domains(), "");
}

TEST_F(Removal, AnUnpublishedSiteKeepsItsNameAndLosesItsDomains) {
    publish_site(server, anna, "p");
    add_domain("menu.example", "anna/menu");
    server.restart();
    const auto by_domain = with_header(get("/"), "host", "menu.example");
    // Shows that the domain reached the site while it was on line; without this the last check
    // would also pass for a domain that never worked.
    ASSERT_THAT(server.send(by_domain).body, testing::HasSubstr("Hello"));

    server.call(anna, del("/api/projects/p/publish"));
    EXPECT_EQ(fetch("anna/menu/").status, 404);
    // The name stays without its owner's part, and the next publish uses it again although the
    // document is called Renamed by then.
    EXPECT_EQ(stored_address("p"), "menu");

    EXPECT_EQ(publish_site(server, anna, "p", small_site("Renamed")), "anna/menu");
    EXPECT_THAT(server.send(by_domain).body, testing::Not(testing::HasSubstr("Hello")));
}

TEST_F(Removal, NamingAnAddressGivesNoRightToIt) {
    publish_site(server, anna, "p");
    add_domain("menu.example", "anna/menu");
    add_domain("lost.example", "anna/lost");
    // Saves a document that claims the address in its publish field, never publishes it, and
    // deletes it again.
    const auto delete_one_naming = [&](const Account& designer, std::string_view address) {
        save_site(server, designer, "copy", small_site("Copy", "Hello", {{"publish", address}}));
        server.call(designer, del("/api/projects/copy"));
    };

    const auto bob = server.account("bob");
    delete_one_naming(bob, "anna/menu");
    delete_one_naming(bob, "anna/lost");
    delete_one_naming(anna, "anna/menu");
    EXPECT_EQ(fetch("anna/menu/").status, 200);
    EXPECT_EQ(domains(), "lost.example,menu.example");

    // This address is under anna's own name and no other project of hers holds it, so now its
    // domain goes. Bob's delete left the same domain alone, and her own delete left the one of the
    // address that p holds.
    delete_one_naming(anna, "anna/lost");
    EXPECT_EQ(domains(), "menu.example");
}

TEST_F(Removal, TheFrontPageStays) {
    must(set_setting(*server.core_db(), "home", publish_site(server, anna, "p")));
    for (const auto& request : {del("/api/projects/p"), del("/api/projects/p/publish"), move_to("lunch")}) {
        server.expect({{.name = request.target,
                        .as = anna,
                        .request = request,
                        .status = 409,
                        .contains = "the server's front page"}});
    }
    EXPECT_EQ(fetch("anna/menu/").status, 200);
}

TEST_F(Removal, DeletingTakesAllThatBelongsToTheSite) {
    const auto db = server.designer_db("anna");
    const auto chat_pictures = server.data_dir() / "designers" / "anna" / "chat";
    // Both projects get the same belongings, so that the second shows whether the delete takes too
    // much.
    for (const std::string id : {"p", "other"}) {
        publish_site(
            server, anna, id,
            small_site(id, "Hello", {{"collections", Array{Object{{"items", Array{Object{{"name", "Bun"}}}}}}}}));
        must(db->execute("INSERT INTO shop_customers(site, email, name, hash, created) VALUES (?1, '', '', '', 0)",
                         {id}));
        // The token's customer is the row inserted just before on this connection, so no other
        // insert may come between the two.
        must(
            db->execute("INSERT INTO shop_tokens(token, customer, created) VALUES (?1, last_insert_rowid(), 0)", {id}));
        must(set_setting(*db, "shop:" + id, "{}"));
        must(write_file(chat_pictures / id / "1.png", ""));
    }
    // Even a document that no longer says where it was published.
    must(db->execute("UPDATE projects SET body = 'lost' WHERE id = 'p'"));

    server.call(anna, del("/api/projects/p"));
    // The one row left in each table is that of the other project.
    for (const auto* table : {"projects", "items", "items_search", "shop_customers", "shop_tokens", "settings"}) {
        EXPECT_EQ(query_text(*db, fmt::format("SELECT COUNT(*) FROM {}", table)), "1") << table;
    }
    EXPECT_EQ(query_text(*db, "SELECT GROUP_CONCAT(DISTINCT project_id) FROM versions"), "other");
    EXPECT_THAT(list_folder(chat_pictures), ElementsAre(chat_pictures / "other"));
    EXPECT_THAT(names_in_annas_sites(), ElementsAre("index.html", "other"));
    // An id belongs to one account at a time, so bob can save under it only if the delete gave it
    // up.
    save_site(server, server.account("bob"), "p");
}

// Her visitors' forms on another site are stored while the rows of the deleted one go.
TEST_F(Removal, ABigDeleteLetsVisitorsWriteInBetween) {
    publish_site(server, anna, "big");
    publish_site(server, anna, "other", small_site("Other"));
    const auto db = server.designer_db("anna");
    constexpr int64_t rows = 100'000;
    for (const auto* insert :
         {"INSERT INTO entries(site, form, time, page, fields) SELECT 'big', 'contact', i, '/', '{}' FROM n",
          "INSERT INTO orders(site, time, customer, lines, cents, currency, status) "
          "SELECT 'big', i, '{}', '[]', 450, 'EUR', 'paid' FROM n"}) {
        // The '{}' inside the inserts is text to store. It survives because it comes in with the
        // argument, and only the format string has its braces replaced.
        must(db->execute(
            fmt::format("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) {}", insert),
            {rows}));
    }
    // Gives -1 if the count can't be read, which neither counts as a post in between nor passes
    // the last check for 0.
    const auto left = [&] {
        return parse_integer(query_text(*db, "SELECT COUNT(*) FROM orders WHERE site = 'big'").value_or(""))
            .value_or(-1);
    };

    // Stays 0 until the delete is answered, which is what ends the loop below. It is declared
    // before the thread that writes it, so it outlives that thread even when an assertion leaves
    // the test early.
    std::atomic<int> deleted = 0;
    const std::jthread deleting([&] { deleted = server.send(anna, del("/api/projects/big")).status; });
    int posts = 0;
    int posts_between = 0;
    while (deleted == 0) {
        const auto before = left();
        // Every post has a client address of its own, up to 65,536 of them: post 300 comes from
        // 10.1.1.44.
        const auto client = fmt::format("10.1.{}.{}", posts / 256, posts % 256);
        const auto posted = server.send(from_client(client, form_post("other")));
        ASSERT_EQ(posted.status, 200) << posted.body;
        ++posts;
        // Counts a post only if some orders were gone before it and some were left after it, so
        // that it was stored wholly within the delete.
        posts_between += before < rows && left() > 0 ? 1 : 0;
    }
    EXPECT_EQ(deleted, 200);
    EXPECT_GT(posts_between, 0);
    EXPECT_EQ(left(), 0);
    EXPECT_EQ(query_text(*db, "SELECT COUNT(*) FROM entries"), std::to_string(posts));
}

TEST_F(Removal, FailuresAreReportedAndCanBeTriedAgain) {
    publish_site(server, anna, "p");
    add_domain("menu.example", "anna/menu");
    const auto db = server.designer_db("anna");
    must(set_setting(*db, "chat:p", "{}"));
    const auto fails = [&](const TestRequest& request, std::string error) {
        server.expect(
            {{.name = request.target, .as = anna, .request = request, .status = 500, .error = std::move(error)}});
    };

    break_writes(*server.core_db(), "DELETE", "domains");
    fails(del("/api/projects/p/publish"), "couldn't take the site off line: broken");
    must(server.core_db()->execute("DROP TRIGGER break_DELETE_domains"));

    // This trigger isn't dropped, so nothing in the rest of the test may need an UPDATE of anna's
    // projects.
    break_writes(*db, "UPDATE", "projects");
    fails(del("/api/projects/p/publish"), "couldn't save: broken");
    fails(move_to("lunch"), "couldn't save: broken");
    EXPECT_EQ(domains(), "menu.example") << "a move that failed changes nothing";
    EXPECT_THAT(names_in_annas_sites(), ElementsAre("index.html", "menu"));

    // What the project gathered goes before its id is used again, or with a second try.
    break_writes(*db, "DELETE", "entries");
    // A trigger in SQLite runs for each row, so the delete fails only if there is an entry to
    // remove.
    server.call(from_client("10.2.0.1", form_post("p")));
    fails(del("/api/projects/p"), "broken");
    must(db->execute("DROP TRIGGER break_DELETE_entries"));
    // The failed delete left the entry behind. Saving under the same id clears it, so the new
    // project doesn't inherit the old one's forms.
    save_site(server, anna, "p");
    EXPECT_EQ(query_text(*db, "SELECT COUNT(*) FROM entries"), "0");

    must(set_setting(*db, "chat:p", "{}"));
    break_writes(*db, "DELETE", "settings");
    fails(del("/api/projects/p"), "broken");
    must(db->execute("DROP TRIGGER break_DELETE_settings"));
    // The second way to finish a failed delete: the same request again, which then frees the id
    // for bob too.
    server.call(anna, del("/api/projects/p"));
    EXPECT_EQ(server.call(anna, get("/api/projects"))["count"], 0);
    save_site(server, server.account("bob"), "p");
}

}  // namespace
}  // namespace quenro
