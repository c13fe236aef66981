/*
 * Checks how projects are saved, loaded, listed and limited, through requests to a server that
 * each test starts for itself. A save goes through the checks for sign-in, id, document, owner and
 * limits, and leaves a version behind if the document changed. The list shows a summary of each
 * document, which has to stay true whichever way the document is written. Where a state can't be
 * reached by a plain request, the tests change the rows in the designer's database directly, and
 * the cases given to one expect() build on each other in order.
 */
#include <thread>

#include <gmock/gmock.h>

#include "base/text.h"
#include "db/settings.h"
#include "support/results.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;

// Sends the text as it is, so that a test can send a body that isn't JSON or isn't valid UTF-8.
TestRequest put_text(std::string target, std::string text) {
    return {.method = "PUT", .target = std::move(target), .body = std::move(text)};
}

TEST(ProjectStore, OnlyTheOwnerSavesAndLoads) {
    TestServer server;
    const auto anna = server.account("anna");
    const auto site = small_site("Menu");
    const std::string path = "/api/projects/Menu-1";

    // The same odd id gives 401 when signed out and 400 when signed in, so signing in is checked
    // first. The order of the cases matters: the second save is "unchanged" only because the first
    // stored the same document, and the last loads what the case before it stored, with the stray
    // byte turned into U+FFFD.
    server.expect({
        {.name = "signed out",
         .request = put("/api/projects/a_b", site),
         .status = 401,
         .error = "Sign in to save projects."},
        {.name = "list signed out",
         .request = get("/api/projects"),
         .status = 401,
         .error = "Sign in to see your projects."},
        {.name = "odd id",
         .as = anna,
         .request = put("/api/projects/a_b", site),
         .status = 400,
         .error = "a project id of letters and digits"},
        {.name = "no document",
         .as = anna,
         .request = put_text(path, "{"),
         .status = 400,
         .contains = "not an Quenro project: "},
        {.name = "first save", .as = anna, .request = put(path, site), .has = Object{{"ok", true}, {"version", true}}},
        {.name = "unchanged", .as = anna, .request = put(path, site), .has = Object{{"version", false}}},
        {.name = "the admin",
         .as = server.admin(),
         .request = put(path, site),
         .status = 403,
         .error = "That project isn't yours."},
        {.name = "broken UTF-8", .as = anna, .request = put_text(path, "{\"name\":\"a\xFF\",\"pages\":[]}")},
        {.name = "loaded", .as = anna, .request = get(path), .has = Object{{"name", "a\uFFFD"}}},
    });

    const auto bob = server.account("bob");
    // Has what both the tables and the address request need, so that they are refused for who is
    // asking and not for what they carry.
    const Object body{{"collections", Array{}}, {"slug", "mine"}};
    // Every path under a project has to ask for its owner by itself, so a new one belongs in this
    // list.
    for (const auto& request :
         {get(path), del(path), get(path + "/versions"), get(path + "/versions/1"), get(path + "/examples"),
          get(path + "/tables"), put(path + "/tables", body), post(path + "/address", body), del(path + "/publish")}) {
        EXPECT_EQ(server.send(request).status, 401) << request.method << request.target;
        EXPECT_EQ(server.send(bob, request).status, 403) << request.method << request.target;
    }
}

TEST(ProjectStore, ListsTheAccountsProjects) {
    TestServer server;
    const auto anna = server.account("anna");
    publish_site(server, anna, "menu", small_site("Menu", "Hello", {{"share", "https://example.org/a.png"}}));
    // A document without a name or pages, which counts as a shop because one of its nodes has a
    // cart.
    server.call(anna, put("/api/projects/shop",
                          must(json::parse(R"({"root": "n1", "nodes": {"n1": {"id": "n1", "cart": true}}})"))));
    save_site(server, server.account("bob"), "other");
    const auto db = server.designer_db("anna");
    // The list has the latest save first, so this old time puts the menu second, behind the shop.
    must(db->execute("UPDATE projects SET saved = 5 WHERE id = 'menu'"));
    // One entry is seen and one isn't, so new_entries has to be 1 and not 2.
    must(
        db->execute("INSERT INTO entries(site, form, time, page, fields, seen) VALUES ('menu', '', 0, '', '', 0), "
                    "('menu', '', 0, '', '', 1)"));
    const auto size_of = [&](const std::string& id) {
        return server.send(anna, get("/api/projects/" + id)).body.size();
    };

    auto list = server.call(anna, get("/api/projects"));
    // Takes the projects out of the answer, so that what is left can be compared whole with the
    // totals. The quota without a setting is 200 × 1,048,576 = 209,715,200 bytes.
    const auto projects = list.take("projects");
    EXPECT_EQ(list,
              (Object{{"count", 2}, {"max", 5}, {"bytes", size_of("menu") + size_of("shop")}, {"quota", 200 << 20}}));
    ASSERT_EQ(projects.items().size(), 2);
    EXPECT_EQ(projects[0]["shop"], true);
    EXPECT_EQ(projects[0]["live"], false);
    EXPECT_EQ(projects[1], (Object{{"id", "menu"},
                                   {"name", "Menu"},
                                   {"saved", 5},
                                   {"size", size_of("menu")},
                                   {"owner", "anna"},
                                   {"mine", 1},
                                   {"new_entries", 1},
                                   {"new_orders", 0},
                                   {"pages", 1},
                                   {"publish", "anna/menu"},
                                   {"live", true},
                                   {"share", "https://example.org/a.png"},
                                   {"shop", false}}));

    // A row from before summaries, whose body can't be read.
    must(db->execute("UPDATE projects SET body = '{\"pages\": [1,', pages = NULL WHERE id = 'menu'"));
    // A document that can't be read counts as having 0 pages and doesn't make the whole list fail.
    EXPECT_EQ(server.call(anna, get("/api/projects"))["projects"][1]["pages"], 0);
    server.expect({{.name = "no limits",
                    .as = server.admin(),
                    .request = get("/api/projects"),
                    .has = Object{{"max", nullptr}, {"quota", nullptr}}}});
}

// What the list shows of each project, as its stored document says it.
Object summary_in(const json::Value& project) {
    // Only these four are compared, since the other fields of the list, such as the time of
    // saving, aren't in the document.
    return Object{{"pages", project["pages"]},
                  {"publish", project["publish"]},
                  {"share", project["share"]},
                  {"shop", project["shop"]}};
}

// Works out from the document's text what summary_in() should find in the list. A document that
// can't be parsed gives 0 pages and empty fields. The cart is looked for as text without spaces,
// so it is found only in JSON written that way.
Object summary_of(std::string_view document) {
    const auto site = json::parse(document).value_or(json::Value());
    return Object{{"pages", site["pages"].is_array() ? site["pages"].items().size() : 0},
                  {"publish", site["publish"].string_or()},
                  {"share", site["share"]},
                  {"shop", document.contains(R"("cart":true)")}};
}

TEST(ProjectStore, TheListFollowsEveryWriteOfADocument) {
    TestServer server;
    const auto anna = server.account("anna");
    // Compares every listed project with its document as loaded at that moment, so it has to run
    // after each kind of write. A new way to write documents needs a call here too.
    const auto expect_list_true = [&](std::string_view after) {
        for (const auto& project : server.call(anna, get("/api/projects"))["projects"].items()) {
            const auto document = server.send(anna, get("/api/projects/" + project["id"].string_or())).body;
            EXPECT_EQ(summary_in(project), summary_of(document)) << after << ": " << project["id"];
        }
    };

    publish_site(server, anna, "menu", small_site("Menu", "Hello", {{"share", "asset:a.png"}}));
    expect_list_true("publishing");
    server.call(anna, post("/api/projects/menu/address", Object{{"slug", "lunch"}}));
    expect_list_true("a new address");
    server.call(anna, del("/api/projects/menu/publish"));
    expect_list_true("taking it off line");
    const Array items{Object{{"id", "tea"}, {"name", "Tea"}}};
    server.call(anna, put("/api/projects/menu/tables",
                          Object{{"collections", Array{Object{{"id", "goods"}, {"items", items}}}}}));
    expect_list_true("editing its tables");

    // A document that arrives by sync is stored as it was sent.
    auto sent = json::write(small_site("Synced", "Hi", {{"publish", "synced"}, {"share", "b.png"}}));
    // The space in front and the added carts make the text differ from what small_site() gives, so
    // a right summary can only come from the text that was sent, and the project has to be listed
    // as a shop.
    sent = " " + replace_all(sent, R"("kind":"text")", R"("kind":"text","cart":true)");
    const Object synced{{"id", "synced"}, {"name", "Synced"}, {"body", sent}};
    server.expect({{.name = "sync",
                    .as = anna,
                    .request = post("/api/sync", Object{{"projects", Array{synced}}, {"settings", Object{}}}),
                    .has = Object{{"saved", 1}}}});
    expect_list_true("a sync");
}

TEST(ProjectStore, SavesAtTheSameMomentStayWithinTheProjectLimit) {
    TestServer server({.environment = {{"QUENRO_MAX_PROJECTS", "2"}}});
    const auto anna = server.account("anna");
    // Six of these take about 1.2 MB, far below the storage quota, so only the limit of two
    // projects can refuse a save.
    const auto site = small_site("Menu", std::string(200'000, 'x'));
    {
        std::vector<std::jthread> editors;
        for (const auto* id : {"a", "b", "c", "d", "e", "f"}) {
            // The id is copied because the loop moves on while the thread still runs. The threads
            // are joined at the end of the block, so the list below is read after all six were
            // answered.
            editors.emplace_back([&, id] { server.send(anna, put(fmt::format("/api/projects/{}", id), site)); });
        }
    }

    const auto list = server.call(anna, get("/api/projects"));
    // Exactly two: counting and storing have to be one step, or several saves could each find room
    // for one more.
    EXPECT_EQ(list["count"], 2);
    server.expect({
        {.name = "one more",
         .as = anna,
         .request = put("/api/projects/more", site),
         .status = 403,
         .error = "You have 2 projects, the most an account has here; delete one to keep another."},
        {.name = "one she has",
         .as = anna,
         .request = put("/api/projects/" + list["projects"][0]["id"].string_or(), site)},
    });

    // The account's own setting goes before the one for the server: with 3 in place of 2, the
    // project refused above now fits. The admin then saves three, above the server's two, as no
    // limit holds there.
    must(set_setting(*server.core_db(), fmt::format("max_projects:{}", anna.id), "3"));
    save_site(server, anna, "more");
    for (const auto* id : {"x", "y", "z"}) save_site(server, server.admin(), id);
}

TEST(ProjectStore, StorageIsLimitedToTheByte) {
    TestServer server({.environment = {{"QUENRO_USER_MB", "1"}}});
    const auto anna = server.account("anna");
    const auto save = [](size_t more) {
        return put("/api/projects/big", small_site("Big", std::string(1 + more, 'x')));
    };
    save_site(server, anna, "other");
    server.call(anna, save(0));
    // The bytes that can still be added to the big project, with both projects counted. If they
    // take 900 together, this is 1,048,576 − 900 = 1,047,676.
    const auto room = (1 << 20) - server.call(anna, get("/api/projects"))["bytes"].u64_or();

    // Saving over a project has to count its new size in place of the old one, or the exactly full
    // save would be refused. One byte above is already refused, and the message rounds it up to
    // 1.1 MB.
    server.expect({
        {.name = "exactly full", .as = anna, .request = save(room)},
        {.name = "a byte more",
         .as = anna,
         .request = save(room + 1),
         .status = 413,
         .contains = "Not saved: your sites would take 1.1 MB, more than the 1 MB an account has here."},
        {.name = "the admin",
         .as = server.admin(),
         .request = put("/api/projects/own", small_site("Big", std::string(2 << 20, 'x')))},
    });
}

TEST(ProjectStore, AFailedFirstSaveLeavesTheIdFree) {
    TestServer server;
    const auto anna = server.account("anna");
    // The save fails at its last part, the version, when the project may already be stored. All of
    // it has to be undone, with the claim on the id, or bob couldn't use it afterwards.
    break_writes(*server.designer_db("anna"), "INSERT", "versions");
    const auto save = put("/api/projects/menu", small_site("Menu"));

    server.expect({
        {.name = "fails", .as = anna, .request = save, .status = 500, .error = "couldn't save: broken"},
        {.name = "nothing kept",
         .as = anna,
         .request = get("/api/projects"),
         .has = Object{{"count", 0}, {"projects", Array{}}}},
        {.name = "free", .as = server.account("bob"), .request = save},
    });
}

TEST(ProjectStore, VersionsBelongToTheirProject) {
    TestServer server;
    const auto anna = server.account("anna");
    // Three saves make two versions, as the third changes nothing.
    for (const auto* name : {"First", "Second", "Second"}) save_site(server, anna, "menu", small_site(name));
    save_site(server, anna, "other");
    // Gives the first version to an account that doesn't exist; it is still listed, with an empty
    // name.
    must(server.designer_db("anna")->execute("UPDATE versions SET user_id = 99 WHERE id = 1"));

    // The newest comes first, so the first one has the size of the document as it is now.
    const auto versions = server.call(anna, get("/api/projects/menu/versions"))["versions"];
    ASSERT_EQ(versions.items().size(), 2);
    EXPECT_EQ(versions[0]["by"], "anna");
    EXPECT_EQ(versions[0]["size"], server.send(anna, get("/api/projects/menu")).body.size());
    EXPECT_EQ(versions[1]["by"], "");
    // Version 1 is in the same database but belongs to the menu, so asking for it through the
    // other project finds nothing.
    server.expect({
        {.name = "the older",
         .as = anna,
         .request = get("/api/projects/menu/versions/1"),
         .has = Object{{"name", "First"}}},
        {.name = "another's",
         .as = anna,
         .request = get("/api/projects/other/versions/1"),
         .status = 404,
         .error = "no such version"},
        {.name = "no number", .as = anna, .request = get("/api/projects/menu/versions/last"), .status = 400},
    });
}

TEST(ProjectStore, FindsTheStartersMadeUpTexts) {
    TestServer server;
    const auto anna = server.account("anna");
    // Five stars of three bytes and 100 dots are 115 bytes. The answer has them cut to 100: 15 for
    // the stars and 85 dots.
    const auto stars = "★★★★★" + std::string(100, '.');
    const Object layout{
        {"root", "s1"},
        {"nodes", Object{{"s1", Object{{"id", "s1"}, {"text", "northwind"}, {"i18n", Object{{"zh", stars}}}}}}}};
    save_site(server, anna, "menu", small_site("Menu", "Globex and Hooli", {{"layout", layout}}));

    // A text is given whole and once, even with two made-up names in it, and translations in the
    // layout are searched too. The lower-case name in the layout isn't reported.
    EXPECT_EQ(server.call(anna, get("/api/projects/menu/examples"))["found"],
              (Array{"Globex and Hooli", "★★★★★" + std::string(85, '.')}));
}

}  // namespace
}  // namespace quenro
