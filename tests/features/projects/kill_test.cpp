// Operations of several steps, each durable alone, killed at each step: after the restart the server holds what it held
// before or all that the operation makes, never a mix.

#include <gmock/gmock.h>

#include "support/kill_at_each_call.h"
#include "support/results.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;

// The tea with `stock` left, among enough other goods that their index takes a few transactions.
TestRequest restock(int64_t stock) {
    // The tea has to stay the first item, because tea_in_tables reads item 0 of table 0. Its
    // `left` goes in as text, so a stock of 10 is stored as "10".
    Array items{Object{{"id", "tea"}, {"name", "Tea"}, {"price", "4.50"}, {"left", std::to_string(stock)}}};
    // Two thousand names with 200 filler letters each come to more than 400 KB of text in one
    // save.
    for (int number = 0; number < 2000; ++number) {
        items.emplace_back(Object{{"id", fmt::format("cup{}", number)},
                                  {"name", fmt::format("Cup {} {}", number, std::string(200, 'x'))},
                                  {"price", "9"}});
    }
    const Object table{{"id", "goods"},
                       {"fields", Array{Object{{"key", "name"}}, Object{{"key", "price"}, {"kind", "price"}},
                                        Object{{"key", "left"}, {"kind", "stock"}}}},
                       {"items", std::move(items)}};
    return put("/api/projects/tea/tables", Object{{"collections", Array{table}}});
}

// Each test hands kill_at_each_call an action and a check, some also a step that prepares the
// action. A check can't know on which side of the kill the server came back, so it reads one fact
// to decide, then demands that every other trace it looks at agrees. It also has to leave a state
// from which the same action can be tried again.
class KillAtEachStep : public testing::Test {
protected:
    static TestRequest move_to(std::string_view name) {
        return post("/api/projects/p/address", Object{{"slug", name}});
    }

    // Knows just the two addresses of the front page test: "anna/menu" gives "anna/lunch", and
    // whatever else comes in gives "anna/menu".
    static std::string other_of(std::string_view home) { return home == "anna/menu" ? "anna/lunch" : "anna/menu"; }

    TestResponse fetch(std::string_view address) const { return server.send(get(fmt::format("/sites/{}/", address))); }
    // The project as the list of projects shows it, or null.
    json::Value listed(std::string_view id) const {
        for (const auto& project : server.call(anna, get("/api/projects"))["projects"].items()) {
            if (project["id"] == id) return project;
        }
        return nullptr;
    }
    void add_domain(std::string_view domain, std::string_view address) const {
        // Writes the row straight into the core database, past the server's own requests, so a
        // test can attach a domain at once and see whether the server removes it along with the
        // address.
        must(server.core_db()->execute("INSERT INTO domains VALUES (?1, ?2, ?3)", {domain, address, anna.id}));
    }
    std::string domains() const {
        // GROUP_CONCAT over no rows is NULL, which becomes the empty string here; one row gives
        // "menu.example anna/menu". The rows are not sorted, so comparing the text works as long
        // as a test keeps one domain at a time.
        return must(server.core_db()->select_text("SELECT GROUP_CONCAT(domain || ' ' || site) FROM domains"))
            .value_or("");
    }

    // Each of Anna's sites that is on line is listed on the page of her sites, and no other is.
    void expect_true_list_of_sites(std::initializer_list<std::string_view> names) const {
        const auto page = fetch("anna").body;
        for (const auto name : names) {
            const bool on_line = fetch(fmt::format("anna/{}", name)).status == 200;
            // The comparison works both ways: a site that answers 200 must have its link, and one
            // that doesn't must have none. Names that the caller leaves out are not looked at.
            EXPECT_EQ(page.contains(fmt::format(R"(<a href="{}/">)", name)), on_line) << name;
        }
    }

    std::string tea_in_tables() const {
        // The stock as the project's document has it, to be compared with the shop's own count
        // below.
        return server.call(anna, get("/api/projects/tea"))["collections"][0]["items"][0]["left"].string_or();
    }
    // Writing the value as JSON turns the number 10 into the text 10, which can be compared
    // directly with the text that the tables hold.
    std::string tea_in_shop() const { return json::write(server.call(get("/api/shop/tea/stock"))["goods/tea"]); }

    // The order of these members matters: the server's environment comes from the switch, and the
    // account from the server. Being destroyed in reverse, the server also goes before the switch
    // it was started with.
    KillSwitch kill;
    TestServer server{{.environment = kill.environment()}};
    const Account anna = server.account("anna");
};

TEST_F(KillAtEachStep, ARestockLeavesTheTablesWithTheirStock) {
    save_site(server, anna, "tea", tea_shop(0));
    // Grows by 10 with each try, so that a restock always differs from what is stored and its
    // outcome can be seen.
    int64_t count = 0;
    const auto calls = kill_at_each_call(server, kill,
                                         {.ask = [&] { return server.send(anna, restock(count += 10)); },
                                          .check =
                                              [&] {
                                                  // Either stock will do after the restart, as long as
                                                  // both places name the same one. On the third try,
                                                  // for example, both may say 20 or both 30, but not
                                                  // one of each.
                                                  EXPECT_EQ(tea_in_tables(), tea_in_shop());
                                                  // Sends the same restock once more, so that the next
                                                  // try starts from a known count in both places,
                                                  // whichever way this one ended.
                                                  server.call(anna, restock(count));
                                                  EXPECT_EQ(tea_in_shop(), std::to_string(count));
                                              }});
    // A lower bound on the count keeps the test from passing when the action was hardly
    // interrupted at all.
    EXPECT_GT(calls, 2);
}

TEST_F(KillAtEachStep, AMovedSiteIsAtItsOldAddressOrItsNewOne) {
    publish_site(server, anna, "p", small_site("Menu"));
    add_domain("menu.example", "anna/menu");
    // The names without "anna/". They trade places after each completed move, so the site goes
    // back and forth between two addresses for as long as the tries last.
    std::string from = "menu";
    std::string to = "lunch";
    const auto calls =
        kill_at_each_call(server, kill,
                          {.act = [&] { (void)server.send(anna, move_to(to)); },
                           .check =
                               [&] {
                                   // The listed address decides which outcome is checked; pages,
                                   // domains and the list of sites must then all follow it.
                                   const bool moved = listed("p")["publish"] == "anna/" + to;
                                   SCOPED_TRACE(moved ? "moved" : "not moved");
                                   // std::tie makes a tuple of references, so `now` and `other`
                                   // are other names for `from` and `to`, not copies. They trade
                                   // meaning at the swap below and must not be used after it.
                                   const auto& [now, other] = moved ? std::tie(to, from) : std::tie(from, to);
                                   // Says something new only when the site has not moved: the
                                   // address must then be the old one, not some third.
                                   EXPECT_EQ(listed("p")["publish"], "anna/" + now);
                                   EXPECT_EQ(listed("p")["live"], true);
                                   EXPECT_THAT(fetch("anna/" + now).body, testing::HasSubstr("Hello"));
                                   EXPECT_EQ(fetch("anna/" + other).status, 404);
                                   // A move drops the domain that pointed to the old address. From
                                   // menu to lunch, the text is empty after the move and
                                   // "menu.example anna/menu" without it.
                                   EXPECT_EQ(domains(), moved ? "" : fmt::format("{0}.example anna/{0}", from));
                                   expect_true_list_of_sites({from, to});
                                   // Without a move everything is as the try began, domain
                                   // included, so the same move can be tried again.
                                   if (!moved) return;
                                   // Gives the moved site a domain at its new address, so that the
                                   // next move, back again, has one to drop too.
                                   add_domain(to + ".example", "anna/" + to);
                                   std::swap(from, to);
                               }});
    EXPECT_GT(calls, 5);
}

TEST_F(KillAtEachStep, ASiteTakenOffLineIsOnLineWithItsDomainOrOffLineWithout) {
    publish_site(server, anna, "p", small_site("Menu"));
    add_domain("menu.example", "anna/menu");
    const auto calls = kill_at_each_call(server, kill,
                                         {.prepare =
                                              [&] {
                                                  // A site that survived the last try still has its
                                                  // domain, and adding it again would put a second row
                                                  // in or fail. One that went off line lost both, so
                                                  // both are made anew.
                                                  if (listed("p")["live"] == true) return;
                                                  server.call(anna, post("/api/publish", Object{{"project", "p"}}));
                                                  add_domain("menu.example", "anna/menu");
                                              },
                                          .act = [&] { (void)server.send(anna, del("/api/projects/p/publish")); },
                                          .check =
                                              [&] {
                                                  const bool live = listed("p")["live"] == true;
                                                  // Off line, the project still remembers its name,
                                                  // but without the designer's part: "menu" instead of
                                                  // "anna/menu".
                                                  EXPECT_EQ(listed("p")["publish"], live ? "anna/menu" : "menu");
                                                  EXPECT_EQ(fetch("anna/menu").status, live ? 200 : 404);
                                                  EXPECT_EQ(domains(), live ? "menu.example anna/menu" : "");
                                                  expect_true_list_of_sites({"menu"});
                                              }});
    EXPECT_GT(calls, 3);
}

TEST_F(KillAtEachStep, ADeletedProjectIsWholeOrGone) {
    // A file outside both the databases and the folder of sites, so that the deletion has one more
    // place to clear.
    const auto chat_picture = server.data_dir() / "designers/anna/chat/p/1.png";
    const auto calls =
        kill_at_each_call(server, kill,
                          {.prepare =
                               [&] {
                                   // Runs before each try, but builds the project again only after
                                   // a try that deleted it.
                                   if (!listed("p").is_null()) return;
                                   publish_site(server, anna, "p", small_site("Menu"));
                                   add_domain("menu.example", "anna/menu");
                                   must(write_file(chat_picture, "a picture"));
                                   // The recursive query counts from 1 to 2500 and stores one form
                                   // entry per number. The check takes 2500 or 0, so a deletion
                                   // that stopped among the entries, at 1000 say, fails.
                                   must(server.designer_db("anna")->execute(
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                                       "INSERT INTO entries(site, form, time, page, fields) "
                                       "SELECT 'p', 'contact', i, '/', '{}' FROM n"));
                               },
                           .act = [&] { (void)server.send(anna, del("/api/projects/p")); },
                           .check =
                               [&] {
                                   const bool whole = !listed("p").is_null();
                                   SCOPED_TRACE(whole ? "whole" : "gone");
                                   EXPECT_EQ(server.call(anna, get("/api/projects"))["count"], whole ? 1 : 0);
                                   EXPECT_EQ(fetch("anna/menu").status, whole ? 200 : 404);
                                   EXPECT_EQ(domains(), whole ? "menu.example anna/menu" : "");
                                   EXPECT_EQ(is_file(chat_picture), whole);
                                   EXPECT_EQ(query_text(*server.designer_db("anna"), "SELECT COUNT(*) FROM entries"),
                                             whole ? "2500" : "0");
                                   expect_true_list_of_sites({"menu"});
                                   // A deleted project must free its id too: another designer can
                                   // save "p", and deletes it again so that Anna can take it for
                                   // the next try.
                                   if (!whole) save_site(server, server.account("bob"), "p");
                                   if (!whole) server.call(server.account("bob"), del("/api/projects/p"));
                               }});
    EXPECT_GT(calls, 5);
}

// The home page of the front page names the server's root as its address; every other names its own.
TEST_F(KillAtEachStep, AnotherFrontPageLeavesOneHomePageNamingTheRoot) {
    publish_site(server, anna, "p", small_site("Menu"));
    publish_site(server, anna, "q", small_site("Lunch"));
    const auto admin = server.admin();
    const auto names_root = [&](std::string_view address) {
        const auto page = fetch(address).body;
        // Without this, a page that has no canonical link at all would pass for one that names the
        // root, since the test below only looks for the page's own address.
        EXPECT_THAT(page, testing::HasSubstr(R"(<link rel="canonical")"));
        return !page.contains(fmt::format(R"(/sites/{}/">)", address));
    };
    std::string home = "anna/menu";
    server.call(admin, put("/api/config", Object{{"home", home}}));
    const auto calls = kill_at_each_call(
        server, kill,
        {.act = [&] { (void)server.send(admin, put("/api/config", Object{{"home", other_of(home)}})); },
         .check =
             [&] {
                 // Reads back which home page took hold, so that the checks follow it and the next
                 // try switches away from the one really stored.
                 home = server.call(admin, get("/api/config"))["home"].string_or();
                 EXPECT_TRUE(names_root(home));
                 EXPECT_FALSE(names_root(other_of(home)));
             }});
    EXPECT_GT(calls, 2);
}

TEST_F(KillAtEachStep, AFirstSaveIsStoredOrLeavesTheIdFree) {
    const auto calls =
        kill_at_each_call(server, kill,
                          {.act = [&] { (void)server.send(anna, put("/api/projects/p", small_site("P"))); },
                           .check =
                               [&] {
                                   const bool stored = !listed("p").is_null();
                                   EXPECT_EQ(server.call(anna, get("/api/projects"))["count"], stored ? 1 : 0);
                                   // Both ways out delete what is there, so the id is free for the
                                   // next first save. When nothing was stored, bob's save proves
                                   // that the killed one left no claim on the id.
                                   if (stored) return server.call(anna, del("/api/projects/p"));
                                   const auto bob = server.account("bob");
                                   save_site(server, bob, "p");
                                   return server.call(bob, del("/api/projects/p"));
                               }});
    EXPECT_GT(calls, 1);
}

TEST_F(KillAtEachStep, AFirstPublishIsListedAsItIsServed) {
    int number = 0;
    std::string id;
    const auto calls =
        kill_at_each_call(server, kill,
                          {.prepare =
                               [&] {
                                   // A project is published for the first time only once, so each
                                   // try takes a new one: p1, p2 and so on. The id is its title as
                                   // well, which gives the address "anna/p1".
                                   id = fmt::format("p{}", ++number);
                                   save_site(server, anna, id, small_site(id));
                               },
                           .act = [&] { (void)server.send(anna, post("/api/publish", Object{{"project", id}})); },
                           .check =
                               [&] {
                                   const bool live = listed(id)["live"] == true;
                                   // A publish that didn't go through must leave no address behind
                                   // in the project, not even a reserved one.
                                   EXPECT_EQ(listed(id)["publish"], live ? "anna/" + id : "");
                                   EXPECT_EQ(fetch("anna/" + id).status, live ? 200 : 404);
                                   expect_true_list_of_sites({id});
                                   server.call(anna, del("/api/projects/" + id));
                               }});
    EXPECT_GT(calls, 2);
}

}  // namespace
}  // namespace quenro
