/*
 * Moves projects and settings between a copy and its cloud by push and pull, and calls the sync
 * route beneath them directly with lists that no honest copy would send. The first group links two
 * real servers and checks what crosses, what stays, and who may use the kept session. The second
 * needs a single server, since a sync is an ordinary call of a signed-in account. It looks at
 * limits, shop counts, publishing and failed writes.
 */
#include <gmock/gmock.h>

#include "features/cloud/copies.h"

namespace quenro::cloud {
namespace {

// The body is the site as JSON text inside a string, not a nested object, and the id serves as the
// name as well.
json::Value project(std::string_view id, const json::Value& site = small_site("Menu")) {
    return Object{{"id", id}, {"name", id}, {"body", json::write(site)}};
}

TestRequest login_of(std::string_view name) {
    return post("/api/login", Object{{"name", name}, {"password", TestServer::password}});
}

TestRequest sync_of(const Array& projects, const Object& settings = {}) {
    return post("/api/sync", Object{{"projects", projects}, {"settings", settings}});
}

struct PushAndPull : testing::Test {
    // The account must exist in the cloud before the copy connects as it. Afterwards "there" and
    // "here" are the same person's sessions on the two servers.
    TestServer cloud;
    Account there = cloud.account("anna");
    TestServer copy{self_hosted_copy_of(cloud.url())};
    Account here = signed_in_by(copy, connect());
};

TEST_F(PushAndPull, CarryProjectsAndTheirSettingsBothWays) {
    // The page's own text names the copy's address. It must arrive unchanged, while the address
    // for forms is made anew by each server.
    publish_site(copy, here, "tea", small_site("Tea", "Made at " + copy.url() + "/images"));
    // Four of the eight keys may cross: the two plain ones and those of the site "tea".
    // "shop:other" names a site that doesn't exist, and the last three merely resemble a key that
    // is carried.
    for (const auto* key :
         {"notify", "stripe", "shop:tea", "chat:tea", "shop:other", "shops:tea", "shop", "stripe_ok"}) {
        must(set_setting(*copy.designer_db("anna"), key, "{}"));
    }

    EXPECT_EQ(copy.call(here, post("/api/cloud/push")), (Object{{"cloud", cloud.url()},
                                                                {"saved", 1},
                                                                {"same", 0},
                                                                {"skipped", Array{}},
                                                                {"published", Array{"sites/anna/tea/"}}}));
    EXPECT_EQ(cloud.call(there, get("/api/projects/tea"))["forms_url"], cloud.url() + "/api/form/tea");
    EXPECT_THAT(cloud.send(get("/sites/anna/tea/")).body, testing::HasSubstr("Made at " + copy.url() + "/images"));
    // The inner query sorts the keys, so that the joined text doesn't depend on the order in which
    // the rows were stored.
    EXPECT_EQ(
        query_text(*cloud.designer_db("anna"), "SELECT group_concat(key) FROM (SELECT key FROM settings ORDER BY 1)"),
        "chat:tea,notify,shop:tea,stripe");
    // A pull right after the push finds the project the same, so the differing addresses of the
    // two servers don't count as a change.
    EXPECT_EQ(copy.call(here, post("/api/cloud/pull"))["same"], 1);

    // A change made in the cloud comes back, its form address is the copy's again, and the site
    // that was live here shows the new text without being published by hand.
    save_site(cloud, there, "tea", small_site("Tea", "Changed online"));
    EXPECT_EQ(copy.call(here, post("/api/cloud/pull"))["saved"], 1);
    EXPECT_EQ(copy.call(here, get("/api/projects/tea"))["forms_url"], copy.url() + "/api/form/tea");
    EXPECT_THAT(copy.send(get("/sites/anna/tea/")).body, testing::HasSubstr("Changed online"));
}

TEST_F(PushAndPull, OnlyTheFirstAccountUsesTheKeptSession) {
    // Something of anna's in the cloud that a pull by the wrong account would bring into ben's
    // settings; he must end up without it.
    must(set_setting(*cloud.designer_db("anna"), "stripe", "anna's key"));
    save_site(cloud, cloud.account("ben"), "bens");
    const auto ben = copy.account("ben");
    const auto kept = must(get_setting(*copy.core_db(), "cloud_token"));
    const Object password_needed{{"password_needed", true}};

    const std::string only_anna = "Only anna signs this Quenro in to the cloud.";

    // Being signed in isn't enough, and neither is giving a password: the link belongs to the
    // first account.
    copy.expect({
        {.name = "pull", .as = ben, .request = post("/api/cloud/pull"), .status = 403, .error = only_anna},
        {.name = "push", .as = ben, .request = post("/api/cloud/push"), .status = 403, .error = only_anna},
        {.name = "his own password", .as = ben, .request = with_password("/api/cloud/pull"), .status = 403},
        {.name = "signed out", .request = post("/api/cloud/push"), .status = 401, .error = "Sign in first."},
    });
    EXPECT_EQ(must(get_setting(*copy.designer_db("ben"), "stripe")), std::nullopt);
    EXPECT_EQ(must(get_setting(*copy.core_db(), "cloud_token")), kept);

    // Ben deletes anna, whose id in the copy is the one she has in the cloud. He may be first in
    // line then, but her session isn't passed on to him, so his pull gets 401 instead of her
    // sites.
    must(copy.core_db()->execute("UPDATE users SET admin = 1"));
    copy.call(ben, del(fmt::format("/api/users/{}", there.id)));
    copy.expect({{.name = "nor inherited", .as = ben, .request = post("/api/cloud/pull"), .status = 401}});
}

// The cloud counts wrong passwords by the copy's address. A guest of the copy sends none, and its owner only so many.
TEST_F(PushAndPull, NoGuessOfAGuestReachesTheCloudAndTheOwnersAreBudgeted) {
    const auto ben = copy.account("ben");
    // With no token left, any pull that got through would have to sign in with the password it was
    // given.
    must(delete_setting(*copy.core_db(), "cloud_token"));
    // Thirty guesses are more than the 20 that the cloud allows an address, so passing them on
    // would make the login after the loop fail.
    for (int guess = 0; guess < 30; ++guess) {
        ASSERT_EQ(copy.send(ben, with_password("/api/cloud/pull", "a guess")).status, 403);
    }
    cloud.expect({{.name = "the copy's address is let in", .request = login_of("anna")}});

    // Twelve at once against a budget of ten: ten reach the cloud and are found wrong with 401,
    // and two are stopped by the copy with 429. Sending them together shows that the count also
    // holds for overlapping requests.
    const auto wrong = with_header(with_password("/api/cloud/pull", "a typo"), "cookie", "quenro=" + here.token);
    EXPECT_THAT(statuses_at_once(copy, std::vector(12, wrong)),
                testing::ElementsAre(testing::Pair(401, 10), testing::Pair(429, 2)));
    cloud.expect({{.name = "and still", .request = login_of("anna")}});
}

TEST(Sync, SkipsWhatTheAccountMayNotStore) {
    // Two projects and one megabyte are the limits, and "old" already takes up one of anna's two
    // places.
    TestServer server({.environment = {{"QUENRO_MAX_PROJECTS", "2"}, {"QUENRO_USER_MB", "1"}}});
    const auto anna = server.account("anna");
    const auto admin = server.admin();
    save_site(server, anna, "old");
    save_site(server, admin, "admins");
    // The text alone is 1,048,576 characters, so with the rest of the site around it the body is
    // larger than one MiB.
    const auto large = project("large", small_site("Large", std::string(1 << 20, 'x')));

    // The list is taken in order. "second" fills the last place, "third" then finds none, "old" is
    // an update and needs none, and the repeated "second" is skipped, which makes two saved. The
    // entry without a name counts neither as saved nor as skipped.
    const Array mixed{project("a_b"),
                      project("admins"),
                      Object{{"id", "text"}, {"name", "text"}, {"body", "not JSON"}},
                      Object{{"id", "nameless"}, {"body", "{}"}},
                      large,
                      project("second"),
                      project("third"),
                      project("old"),
                      project("second")};
    // Of the settings only "shop:second" stays: the others belong to someone else's site or to a
    // skipped one, aren't text, or are too long. The admin goes past the limit of two projects,
    // but may neither take over anna's "old" nor store the large one.
    server.expect({
        {.name = "a designer",
         .as = anna,
         .request = sync_of(mixed, {{"shop:admins", "{}"},
                                    {"shop:third", "{}"},
                                    {"notify", 1},
                                    {"shop:old", std::string(5000, ' ')},
                                    {"shop:second", "{}"}}),
         .has = Object{{"saved", 2}, {"skipped", Array{"a_b", "admins", "text", "large", "third", "second"}}}},
        {.name = "an admin",
         .as = admin,
         .request = sync_of({project("b"), project("c"), project("old"), large}),
         .has = Object{{"saved", 2}, {"skipped", Array{"old", "large"}}}},
        {.name = "no list", .as = anna, .request = post("/api/sync"), .status = 400, .error = "no projects"},
        {.name = "signed out", .request = get("/api/sync"), .status = 401},
        {.name = "signed out", .request = sync_of({}), .status = 401},
        {.name = "no cloud", .as = anna, .request = post("/api/cloud/push"), .status = 404},
    });
    EXPECT_EQ(query_text(*server.designer_db("anna"), "SELECT group_concat(key) FROM settings"), "shop:second");
}

TEST(Sync, AShopChargesTheNewPricesAndKeepsCountsThatWereNotChanged) {
    TestServer server;
    const auto anna = server.account("anna");
    const Array cart{Object{{"c", "goods"}, {"i", "tea"}, {"q", 1}}};
    // Each round syncs the shop, sells one tea and reports the latest order's price with the count
    // that is left.
    const auto order_after_sync = [&](std::string_view price, std::string_view stock) {
        server.call(anna, sync_of({project("tea", tea_shop(price, stock))}));
        server.call(post("/api/order/tea", Object{{"name", "Ben"}, {"email", "ben@example.com"}, {"items", cart}}));
        return fmt::format("{} cents, {} left",
                           server.call(anna, get("/api/orders/tea"))["orders"][0]["cents"].i64_or(),
                           server.call(get("/api/shop/tea/stock"))["goods/tea"].i64_or());
    };

    // The first sync sets 7 and one sale leaves 6. The second sends 7 again, which is no change to
    // the stock, so the count goes on from 6 to 5 at the new price. The third sends 20, which is a
    // change, so the count starts there and falls to 19.
    EXPECT_EQ(order_after_sync("4.50", "7"), "450 cents, 6 left");
    EXPECT_EQ(order_after_sync("6", "7"), "600 cents, 5 left");
    EXPECT_EQ(order_after_sync("6", "20"), "600 cents, 19 left");
}

TEST(Sync, ASiteTakenOffLineIsPublishedOnlyWhereItIsLive) {
    TestServer server;
    const auto anna = server.account("anna");
    publish_site(server, anna, "live", small_site("Live"));

    // Both sites carry the same kind of mark, so what decides is whether the server already has
    // the site live. "live" gets its new version published, and "hidden" is stored without a
    // public page.
    const auto off_line = [](std::string_view id) { return project(id, small_site(id, "New", {{"publish", id}})); };
    EXPECT_EQ(server.call(anna, sync_of({off_line("live"), off_line("hidden")}))["published"],
              Array{"sites/anna/live/"});
    EXPECT_EQ(server.send(get("/sites/anna/hidden/")).status, 404);
}

TEST(Sync, AFailedWriteFailsIt) {
    TestServer server;
    const auto anna = server.account("anna");
    // A write that breaks must fail the whole call with the database's message. Listed among the
    // skipped, it would look like a project that the account may not store.
    break_writes(*server.designer_db("anna"), "INSERT", "settings");
    break_writes(*server.designer_db("anna"), "INSERT", "projects");

    server.expect({
        {.name = "setting", .as = anna, .request = sync_of({}, {{"notify", "x"}}), .status = 400, .error = "broken"},
        {.name = "project", .as = anna, .request = sync_of({project("a")}), .status = 400, .error = "broken"},
    });
}

}  // namespace
}  // namespace quenro::cloud
