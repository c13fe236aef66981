#pragma once

// Anna's shop "tea" on the real server, with a stand-in for Stripe and a push service that hears her notifications.

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "db/settings.h"
#include "support/fake_service.h"
#include "support/results.h"
#include "support/test_server.h"
#include "support/test_sites.h"

namespace quenro::shop {

using json::Array;
using json::Object;

inline constexpr auto not_kept = "The order couldn't be kept; please try again.";

inline json::Value parsed(std::string_view text) {
    return must(json::parse(text));
}

// 50 of the tea and 3 of the mug; the rest is unlimited.
inline json::Value tea_site() {
    const auto tables = parsed(R"([{
        "id": "goods",
        "fields": [{"key": "name"}, {"key": "price", "kind": "price"}, {"key": "left", "kind": "stock"},
                   {"key": "size", "kind": "options"}, {"key": "colour", "kind": "options"}],
        "items": [
            {"id": "tea", "name": "Tea", "price": "12.50", "left": "50"},
            {"id": "mug", "name": "Mug", "price": "8", "left": "3"},
            {"id": "shirt", "name": "T-shirt", "price": "20", "size": "S, M, L +$1.50, XL +, +2", "colour": "Red, Blue +1, Faded +-4"},
            {"id": "gift", "name": "Gift", "price": "ask us"},
            {"id": "moon", "name": "Moon", "price": "9e16"}]}])");
    return small_site("Tea House", "Hello", {{"collections", tables}});
}

inline json::Value entry(std::string_view item, json::Value quantity = 1, json::Value options = nullptr) {
    return Object{{"c", "goods"}, {"i", item}, {"q", std::move(quantity)}, {"o", std::move(options)}};
}

// Ben's order. The members of `more` are added to it, or replace its own.
inline TestRequest order_of(std::initializer_list<json::Value> entries, const Object& more = {}) {
    Object body{
        {"name", "Ben"}, {"email", "ben@example.com"}, {"back", "https://tea.example/"}, {"items", Array(entries)}};
    for (const auto& [key, value] : more) body.set(key, value);
    return post("/api/order/tea", body);
}

// The same from buyer number `buyer`, each at an address of their own: one address may place only so many orders.
inline TestRequest order_from(size_t buyer, std::initializer_list<json::Value> entries, const Object& more = {}) {
    return from_client(fmt::format("198.51.{}.{}", 100 + (buyer >> 8U) % 100, buyer & 255U), order_of(entries, more));
}

inline TestRequest change_order(int64_t number, const Object& change) {
    return post(fmt::format("/api/orders/tea/{}", number), change);
}

inline void at_once(size_t count, const std::function<void(size_t)>& work) {
    std::vector<std::jthread> threads;
    threads.reserve(count);
    for (size_t index = 0; index < count; ++index) threads.emplace_back(work, index);
}

class TestShop {
public:
    explicit TestShop(ServerSetup setup = {}) : server(with_stripe(std::move(setup))) {
        save_site(server, anna, "tea", tea_site());
        must(set_setting(*db, "notify", push.url()));
    }

    int64_t left(std::string_view item) const {
        return server.call(get("/api/shop/tea/stock"))[fmt::format("goods/{}", item)].i64_or(-1);
    }

    // Newest first.
    Array orders() const { return server.call(anna, get("/api/orders/tea"))["orders"].items(); }

    FakeService stripe;
    FakeService push{[](const Request&) { return json_answer(200, "{}"); }};
    TestServer server;
    Account anna = server.account("anna");
    std::shared_ptr<DesignerDb> db = server.designer_db("anna");

private:
    ServerSetup with_stripe(ServerSetup setup) const {
        setup.environment["QUENRO_STRIPE_URL"] = stripe.url();
        return setup;
    }
};

}  // namespace quenro::shop
