// Visitors and buyers write at once, and one write in forty makes SQLite undo the whole transaction of its group, as a
// full disk or an I/O error would: a trigger stands in for the cause. Every other write is answered as done, and is.

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/results.h"
#include "support/test_server.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Object;

constexpr int64_t stock_at_first = 1'000'000;
constexpr size_t writers = 32;
constexpr size_t writes_each = 45;
constexpr size_t one_poisoned_in = 40;

// Each undoes the whole transaction of a write whose mark begins with "poison".
constexpr std::string_view poisons[] = {
    "CREATE TRIGGER poisoned_hit BEFORE INSERT ON hits WHEN NEW.label LIKE 'poison%' "
    "BEGIN SELECT RAISE(ROLLBACK, 'poisoned'); END",
    "CREATE TRIGGER poisoned_entry BEFORE INSERT ON entries WHEN NEW.fields LIKE '%poison%' "
    "BEGIN SELECT RAISE(ROLLBACK, 'poisoned'); END",
    "CREATE TRIGGER poisoned_order BEFORE INSERT ON orders WHEN NEW.customer LIKE '%poison%' "
    "BEGIN SELECT RAISE(ROLLBACK, 'poisoned'); END",
};

// The marks of the clean writes that the server answered as done, and of those it didn't.
struct Answers {
    std::mutex mutex;
    std::set<std::string> hits;
    std::set<std::string> entries;
    std::set<std::string> orders;
    std::vector<std::string> refused;

    void add(std::set<std::string>& kind, bool is_done, const std::string& mark) {
        const std::scoped_lock lock(mutex);
        if (is_done) {
            kind.insert(mark);
        } else {
            refused.push_back(mark);
        }
    }
};

class GroupRollback : public testing::Test {
protected:
    GroupRollback() {
        save_site(server, anna, "tea", tea_shop(stock_at_first));
        for (const auto trigger : poisons) must(db->execute(trigger));
    }

    void write(size_t writer) {
        for (size_t count = 0; count < writes_each; ++count) {
            const bool is_poisoned = (writer * writes_each + count) % one_poisoned_in == 0;
            const auto mark = fmt::format("{}{}-{}", is_poisoned ? "poison" : "clean", writer, count);
            switch ((writer + count) % 3) {
                case 0: hit(mark, is_poisoned); break;
                case 1: order(writer * writes_each + count, mark, is_poisoned); break;
                default: form_entry(mark, is_poisoned); break;
            }
        }
    }

    void hit(const std::string& mark, bool is_poisoned) {
        const auto answer = server.send(post("/api/hit/tea", Object{{"k", "view"}, {"l", mark}}));
        if (!is_poisoned) answers.add(answers.hits, answer.status == 200, mark);
    }

    // Each buyer at an address of their own: one address may place only so many orders.
    void order(size_t buyer, const std::string& mark, bool is_poisoned) {
        const auto address = fmt::format("198.51.{}.{}", 100 + buyer / 256, buyer % 256);
        const auto answer = server.send(from_client(address, post("/api/order/tea", tea_order(mark))));
        const bool is_done = answer.status == 200 && json_of(answer)["number"].as_i64().has_value();
        if (is_poisoned) {
            EXPECT_FALSE(is_done) << mark;
        } else {
            answers.add(answers.orders, is_done, mark);
        }
    }

    void form_entry(const std::string& mark, bool is_poisoned) {
        const auto answer = server.send(contact_entry("tea", mark));
        if (is_poisoned) {
            EXPECT_NE(answer.status, 200) << mark;
        } else {
            answers.add(answers.entries, answer.status == 200, mark);
        }
    }

    TestServer server;
    const Account anna = server.account("anna");
    const std::shared_ptr<DesignerDb> db = server.designer_db("anna");
    Answers answers;
};

TEST_F(GroupRollback, OnlyTheWriteThatUndidItsGroupFails) {
    {
        std::vector<std::jthread> threads;
        for (size_t writer = 0; writer < writers; ++writer) threads.emplace_back([&, writer] { write(writer); });
    }

    const std::scoped_lock lock(answers.mutex);
    EXPECT_THAT(answers.refused, testing::IsEmpty());
    EXPECT_EQ(stored_texts(*db, "SELECT label AS t FROM hits"), answers.hits);
    EXPECT_EQ(stored_texts(*db, "SELECT fields ->> '$[0][1]' AS t FROM entries"), answers.entries);
    EXPECT_EQ(stored_texts(*db, "SELECT customer ->> '$.name' AS t FROM orders"), answers.orders);

    const auto left = server.call(get("/api/shop/tea/stock"))["goods/tea"].i64_or(-1);
    EXPECT_EQ(left + std::ssize(answers.orders), stock_at_first);
    EXPECT_GT(answers.orders.size() + answers.entries.size() + answers.hits.size(), writers * writes_each * 9 / 10);
}

}  // namespace
}  // namespace quenro
