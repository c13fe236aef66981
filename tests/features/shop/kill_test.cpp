// A shop's changes that take several rows, killed at each step that makes them durable: after the restart each holds
// all that it made or none of it, and none answered before its last step.

#include "base/crypto.h"
#include "db/shop_customers.h"
#include "support/kill_at_each_call.h"
#include "test_shop.h"

namespace quenro::shop {
namespace {

class KilledShopChange : public testing::Test {
protected:
    KilledShopChange() { save_site(server, anna, "tea", tea_site()); }

    static TestRequest shop_post(std::string_view route, const Object& body) {
        return post(fmt::format("/api/shop/tea/{}", route), body);
    }
    // Zoe's session.
    std::string join() const {
        const Object zoe{{"email", "zoe@example.com"}, {"name", "Zoe"}, {"password", "secret"}};
        return server.call(shop_post("join", zoe))["t"].string_or();
    }
    // 200 while the session holds, 401 once it has ended.
    int signed_in(std::string_view session) const {
        return server.send(get(fmt::format("/api/shop/tea/me?t={}", session))).status;
    }
    // Empty when the account doesn't exist, which the deletion test uses as its sign that Zoe is
    // gone.
    std::string zoes_hash() const {
        return query_text(*db, "SELECT hash FROM shop_customers WHERE email = 'zoe@example.com'").value_or("");
    }
    // Gives -1 for an item that isn't listed, so that it can't be mistaken for one that is sold
    // out.
    int64_t left(std::string_view item) const {
        return server.call(get("/api/shop/tea/stock"))[fmt::format("goods/{}", item)].i64_or(-1);
    }

    // Declared before the server, which gets the switch through its environment.
    KillSwitch kill;
    TestServer server{{.environment = kill.environment()}};
    const Account anna = server.account("anna");
    const std::shared_ptr<DesignerDb> db = server.designer_db("anna");
};

// The stock starts at 50 and the order takes 5, so 45 are left while it is new and 50 once it is
// cancelled. A mixture, such as cancelled with 45 left, is what a half-done change would show.
TEST_F(KilledShopChange, ACancelledOrderGivesItsStockBackWithItsStatus) {
    server.call(order_of({entry("tea", 5)}));
    const auto status = [&] { return server.call(anna, get("/api/orders/tea"))["orders"][0]["status"]; };
    const auto calls =
        kill_at_each_call(server, kill,
                          {.prepare =
                               [&] {
                                   // If the last round's cancellation got through, the order is
                                   // made new again, which takes its 5 from the stock once more.
                                   // Otherwise it is still new and nothing needs doing.
                                   if (status() == "cancelled") server.call(anna, change_order(1, {{"status", "new"}}));
                               },
                           .ask = [&] { return server.send(anna, change_order(1, {{"status", "cancelled"}})); },
                           .check =
                               [&] {
                                   const bool cancelled = status() == "cancelled";
                                   SCOPED_TRACE(cancelled ? "cancelled" : "new");
                                   EXPECT_EQ(left("tea"), cancelled ? 50 : 45);
                               }});
    // With no call counted, the checks would have proved nothing.
    EXPECT_GT(calls, 0);
}

TEST_F(KilledShopChange, ACustomersResetSetsThePasswordAndEndsTheSessionsOrNeither) {
    (void)join();
    std::string session;
    std::string token;
    std::string hash_before;
    // Reads the token when it is called, so the request and the check of one round use the link
    // that this round prepared.
    const auto reset = [&] { return shop_post("reset", {{"token", token}, {"password", "a new one"}}); };
    const auto calls = kill_at_each_call(
        server, kill,
        {.prepare =
             [&] {
                 const Object zoe{{"email", "zoe@example.com"}, {"password", "secret"}};
                 // Signs in anew each round, because a reset that got through has ended the
                 // session before.
                 session = server.call(shop_post("login", zoe))["t"].string_or();
                 token = random_token();
                 // The link is stored directly, since this fixture has no mail to read it from.
                 must(add_shop_reset(*db, token, query_row(*db, "SELECT id FROM shop_customers")["id"].i64_or()));
                 hash_before = zoes_hash();
             },
         .ask = [&] { return server.send(reset()); },
         .check =
             [&] {
                 const bool replaced = zoes_hash() != hash_before;
                 SCOPED_TRACE(replaced ? "new" : "old");
                 // Has to come before the second reset below, which ends the session itself when
                 // it succeeds.
                 EXPECT_EQ(signed_in(session), replaced ? 401 : 200);
                 // If the password was replaced, the link is used up and gives 400. If not, it
                 // must still work, and this very request then sets the new password. Either way
                 // the old hash has to be put back afterwards.
                 EXPECT_EQ(server.send(reset()).status, replaced ? 400 : 200)
                     << "the link goes with the password it set";
                 // The password that the next round signs in with.
                 must(db->execute("UPDATE shop_customers SET hash = ?1", {hash_before}));
             }});
    EXPECT_GT(calls, 0);
}

TEST_F(KilledShopChange, ACustomersOwnDeletionTakesTheAccountWithItsSessions) {
    std::string session;
    const auto calls = kill_at_each_call(
        server, kill,
        {.prepare =
             [&] {
                 // Joins again only if the last round removed the account. Otherwise the session
                 // from before is still good, and a second join would be refused.
                 if (zoes_hash().empty()) session = join();
             },
         .ask = [&] { return server.send(shop_post("delete", {{"t", session}, {"password", "secret"}})); },
         .check =
             [&] {
                 // Only two outcomes are allowed: the account and its session both gone, or both
                 // still there.
                 const bool gone = zoes_hash().empty();
                 SCOPED_TRACE(gone ? "gone" : "there");
                 EXPECT_EQ(signed_in(session), gone ? 401 : 200);
             }});
    EXPECT_GT(calls, 0);
}

}  // namespace
}  // namespace quenro::shop
