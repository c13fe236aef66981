#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/text.h"
#include "support/results.h"
#include "support/test_server.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Object;

constexpr int64_t stock_at_first = 1'000'000;
constexpr size_t writers = 24;
constexpr int rounds = 6;
// So many of each kind are answered in a round before it may be killed: enough to tell, on a machine of any speed.
constexpr size_t least_of_each_kind = 5;

// What the server has answered as done, by a mark of each write's own.
struct Acknowledged {
    std::mutex mutex;
    std::set<std::string> hits;
    std::set<std::string> entries;
    std::set<std::string> likes;
    std::set<int64_t> orders;

    void add(std::set<std::string>& kind, std::string mark) {
        const std::scoped_lock lock(mutex);
        kind.insert(std::move(mark));
    }

    using Counts = std::array<size_t, 4>;

    Counts counts() {
        const std::scoped_lock lock(mutex);
        return {hits.size(), entries.size(), likes.size(), orders.size()};
    }

    bool each_kind_grew(const Counts& since, size_t by) {
        const auto now = counts();
        return std::ranges::equal(now, since, [&](size_t count, size_t before) { return count >= before + by; });
    }
};

// So many visitors and buyers at once that the server is always committing a group of their writes when it is killed.
class GroupCrash : public testing::Test {
protected:
    GroupCrash() { save_site(server, anna, "tea", tea_shop(stock_at_first)); }

    // One kind of write after another, each marked with `writer`, a number of its own and `round`.
    void write(size_t writer, int round, const std::atomic<bool>& killed) {
        for (int count = 0; !killed; ++count) {
            const auto mark = fmt::format("{}-{}-{}", round, writer, count);
            switch ((writer + count) % 4) {
                case 0: hit(mark); break;
                case 1: order(); break;
                case 2: form_entry(mark); break;
                default: like(mark, static_cast<int>((writer * 7 + count) % 500)); break;
            }
        }
    }

    void hit(const std::string& mark) {
        if (server.send(post("/api/hit/tea", Object{{"k", "view"}, {"l", mark}})).status == 200) {
            acknowledged.add(acknowledged.hits, mark);
        }
    }

    void order() {
        const auto number = json_of(server.send(post("/api/order/tea", tea_order())))["number"].as_i64();
        if (!number) return;
        const std::scoped_lock lock(acknowledged.mutex);
        acknowledged.orders.insert(*number);
    }

    void form_entry(const std::string& mark) {
        if (server.send(contact_entry("tea", mark)).status == 200) acknowledged.add(acknowledged.entries, mark);
    }

    void like(const std::string& mark, int exhibit) {
        const auto request = from_client(mark, post(fmt::format("/api/social/tea/like/{}", exhibit)));
        if (json_of(server.send(request))["likes"].i64_or() > 0) {
            acknowledged.add(acknowledged.likes, fmt::format("{} {}", mark, exhibit));
        }
    }

    void expect_all_that_was_acknowledged() {
        const auto db = server.designer_db("anna");
        EXPECT_EQ(query_text(*db, "PRAGMA integrity_check"), "ok");
        const auto texts = [&](std::string_view sql) { return stored_texts(*db, sql); };
        std::set<int64_t> orders;
        for (const auto& row : query_rows(*db, "SELECT id FROM orders")) orders.insert(row["id"].i64_or());

        const std::scoped_lock lock(acknowledged.mutex);
        EXPECT_TRUE(std::ranges::includes(texts("SELECT label AS t FROM hits"), acknowledged.hits));
        EXPECT_TRUE(
            std::ranges::includes(texts("SELECT fields ->> '$[0][1]' AS t FROM entries"), acknowledged.entries));
        EXPECT_TRUE(std::ranges::includes(texts("SELECT who || ' ' || exhibit AS t FROM likes"), acknowledged.likes));
        EXPECT_TRUE(std::ranges::includes(orders, acknowledged.orders));

        const auto left = server.call(get("/api/shop/tea/stock"))["goods/tea"].i64_or(-1);
        EXPECT_EQ(left + static_cast<int64_t>(orders.size()), stock_at_first);
    }

    TestServer server;
    const Account anna = server.account("anna");
    Acknowledged acknowledged;
};

// Each round is killed at a moment of chance once it has had enough of each kind of write answered.
TEST_F(GroupCrash, EveryAcknowledgedWriteOfAGroupOutlivesAKill) {
    const auto seed = std::random_device{}();
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> milliseconds(0, 350);

    for (int round = 0; round < rounds; ++round) {
        const auto before = acknowledged.counts();
        std::atomic<bool> killed = false;
        bool enough = false;
        {
            std::vector<std::jthread> threads;
            for (size_t writer = 0; writer < writers; ++writer) {
                threads.emplace_back([&, writer] { write(writer, round, killed); });
            }
            enough = eventually([&] { return acknowledged.each_kind_grew(before, least_of_each_kind); });
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds(random)));
            server.stop(SIGKILL);
            killed = true;
        }
        ASSERT_TRUE(enough) << "too few writes of some kind were answered in round " << round << " to tell";
        server.start();
        expect_all_that_was_acknowledged();
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace quenro
