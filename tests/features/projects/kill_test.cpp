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
    Array items{Object{{"id", "tea"}, {"name", "Tea"}, {"price", "4.50"}, {"left", std::to_string(stock)}}};
    for (int number = 0; number < 2000; ++number) {
        items.emplace_back(Object{{"id", fmt::format("cup{}", number)},
                                  {"name", fmt::format("Cup {} {}", number, std::string(200, 'x'))},
                                  {"price", "9"}});
    }
    const Object table{
        {"id", "goods"},
        {"fields", Array{Object{{"key", "name"}}, Object{{"key", "price"}, {"kind", "price"}},
                         Object{{"key", "left"}, {"kind", "stock"}}}},
        {"items", std::move(items)}};
    return put("/api/projects/tea/tables", Object{{"collections", Array{table}}});
}

class KillAtEachStep : public testing::Test {
protected:
    std::string tea_in_tables() const {
        return server.call(anna, get("/api/projects/tea"))["collections"][0]["items"][0]["left"].string_or();
    }
    std::string tea_in_shop() const {
        return json::write(server.call(get("/api/shop/tea/stock"))["goods/tea"]);
    }

    KillSwitch kill;
    TestServer server{{.environment = kill.environment()}};
    const Account anna = server.account("anna");
};

TEST_F(KillAtEachStep, ARestockLeavesTheTablesWithTheirStock) {
    save_site(server, anna, "tea", tea_shop(0));
    int64_t count = 0;
    const auto calls = kill_at_each_call(server, kill,
                                         {.act = [&] { (void)server.send(anna, restock(count += 10)); },
                                          .check = [&] {
                                              EXPECT_EQ(tea_in_tables(), tea_in_shop());
                                              server.call(anna, restock(count));
                                              EXPECT_EQ(tea_in_shop(), std::to_string(count));
                                          }});
    EXPECT_GT(calls, 2);
}

}  // namespace
}  // namespace quenro
