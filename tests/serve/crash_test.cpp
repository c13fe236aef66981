/*
 * Kills a running server eight times while one thread edits and publishes a site and another
 * orders from it. Both threads note what the server answered as done. After each restart the site,
 * the databases and the stock are compared with those notes, which grow from crash to crash. More
 * than was noted may be there, since an answer can be lost after its work was done, but less may
 * not.
 */
#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/number.h"
#include "base/text.h"
#include "json/writer.h"
#include "support/results.h"
#include "support/test_server.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using namespace std::chrono_literals;
using json::Object;

// The final sum starts from this number, and it is large enough that orders do not use it up in
// the short runs.
constexpr int64_t stock_at_first = 100'000;

json::Value tea_site(int edition) {
    return tea_shop(stock_at_first, fmt::format("Edition {}!", edition));
}

// Reads the number after the last "Edition " up to the next "!", so "Edition 12!" gives 12.
// Without a number it gives -1, which is below any noted edition and so fails the comparison.
int edition_in(std::string_view text) {
    const auto after = split_last(text, "Edition ").value_or(Halves{}).after;
    return parse_integer<int>(before_any(after, "!")).value_or(-1);
}

// What the server has answered as done, while it ran.
struct Acknowledged {
    // The editor thread writes the two numbers and the buyer the two sets, which need the mutex.
    // Both numbers start at 0 because edition 0 is in place before the first crash.
    std::atomic<int> saved = 0;
    std::atomic<int> published = 0;
    std::mutex mutex;
    std::set<int64_t> orders;
    std::set<int64_t> cancelled;
};

class Crash : public testing::Test {
protected:
    Crash() {
        save_site(server, anna, "tea", tea_site(0));
        server.call(anna, post("/api/publish", Object{{"project", "tea"}}));
    }

    // Saves and publishes edition after edition until the server is gone.
    void edit(const std::atomic<bool>& killed) {
        // Goes on after the last noted edition. If 6 was stored but its answer was lost, the next
        // round begins with 6 again.
        for (int edition = acknowledged.saved + 1; !killed; ++edition) {
            if (server.send(anna, put("/api/projects/tea", tea_site(edition))).status == 200)
                acknowledged.saved = edition;
            if (server.send(anna, post("/api/publish", Object{{"project", "tea"}})).status == 200)
                acknowledged.published = edition;
        }
    }

    // Orders a tea at a time, and has the owner cancel every third order.
    void buy(const std::atomic<bool>& killed) {
        const auto cart = tea_order();
        while (!killed) {
            // The kill can cut off any request, so a reply without a number is expected here and
            // notes nothing.
            const auto number = json_of(server.send(post("/api/order/tea", cart)))["number"].as_i64();
            if (!number) continue;
            const std::scoped_lock lock(acknowledged.mutex);
            // The order is noted before its cancelling is tried, so it counts as placed even if
            // the second request gets no answer.
            acknowledged.orders.insert(*number);
            if (*number % 3 != 0) continue;
            const auto cancel = post(fmt::format("/api/orders/tea/{}", *number), Object{{"status", "cancelled"}});
            if (server.send(anna, cancel).status == 200) acknowledged.cancelled.insert(*number);
        }
    }

    void expect_all_that_was_acknowledged() {
        const auto project = server.call(anna, get("/api/projects/tea"));
        EXPECT_GE(edition_in(json::write(project)), acknowledged.saved);

        const auto page = server.send(get("/sites/anna/tea/")).body;
        EXPECT_GE(edition_in(page), acknowledged.published);
        // The closing tag shows that the page was written to its end and not cut off by the kill.
        EXPECT_THAT(page, testing::EndsWith("</html>\n"));
        std::vector<std::string> published;
        for (const auto& path : list_folder(server.data_dir() / "designers/anna/sites"))
            published.push_back(path.filename());
        // Anything besides these two would be the remains of a publish that was cut short.
        EXPECT_THAT(published, testing::ElementsAre("index.html", "tea"));

        const auto db = server.designer_db("anna");
        const auto core = server.core_db();
        EXPECT_EQ(query_text(*db, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(query_text(*core, "PRAGMA integrity_check"), "ok");

        std::set<int64_t> kept;
        std::set<int64_t> cancelled;
        for (const auto& row : query_rows(*db, "SELECT id, status FROM orders")) {
            kept.insert(row["id"].i64_or(0));
            if (row["status"] == "cancelled") cancelled.insert(row["id"].i64_or(0));
        }
        const std::scoped_lock lock(acknowledged.mutex);
        // std::ranges::includes needs sorted input, which std::set gives.
        EXPECT_TRUE(std::ranges::includes(kept, acknowledged.orders));
        EXPECT_TRUE(std::ranges::includes(cancelled, acknowledged.cancelled));

        const auto left = server.call(get("/api/shop/tea/stock"))["goods/tea"].i64_or(-1);
        // An order takes one tea and cancelling puts it back: 30 orders, 10 of them cancelled,
        // leave 99,980. The sum uses the stored orders and not the noted ones, since an order
        // whose answer was lost took its tea too.
        EXPECT_EQ(left + static_cast<int64_t>(kept.size() - cancelled.size()), stock_at_first);
    }

    TestServer server;
    // anna is made by a call to the server, so it has to be declared after it.
    const Account anna = server.account("anna");
    Acknowledged acknowledged;
};

TEST_F(Crash, NothingAcknowledgedIsLostWhenTheServerIsKilledAtAnyMoment) {
    const auto seed = std::random_device{}();
    // The seed repeats the pauses of a failed run, though not the exact timing of its threads.
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> milliseconds(20, 400);

    for (int crash = 0; crash < 8; ++crash) {
        std::atomic<bool> killed = false;
        {
            // The threads join at the end of this block, so the restarted server is checked with
            // no request from them under way.
            std::jthread editor([&] { edit(killed); });
            std::jthread buyer([&] { buy(killed); });
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds(random)));
            // The flag is set after the kill, so both threads are still sending when the server
            // dies.
            server.stop(SIGKILL);
            killed = true;
        }
        server.start();
        expect_all_that_was_acknowledged();
        // Stops at the first failure, before another crash changes the data that shows it.
        if (HasFailure()) return;
    }
    // Guards against a run so slow that there was next to nothing to lose.
    EXPECT_GT(acknowledged.published, 8) << "too few publishes to tell";
    EXPECT_GT(acknowledged.orders.size(), 8U) << "too few orders to tell";
}

}  // namespace
}  // namespace quenro
