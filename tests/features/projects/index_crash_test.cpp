// A save of the data tables killed part way, whose index takes several transactions to write: soon after the restart,
// which serves before it makes the index whole, search finds every item of the stored document by its words, and none
// by the words it had before.

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/results.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;

constexpr int items_in_table = 25;

// Each item's notes take most of a transaction of the index, so that it is written in many.
TestRequest edition_of_tables(int edition) {
    Array items;
    for (int number = 0; number < items_in_table; ++number) {
        const auto notes = fmt::format("{} {}", std::string(60'000, static_cast<char>('a' + number)), edition);
        items.emplace_back(Object{{"id", fmt::format("i{:02}", number)},
                                  {"name", fmt::format("edition{} item{:02}", edition, number)},
                                  {"notes", notes}});
    }
    const Object table{{"id", "goods"}, {"fields", Array{Object{{"key", "name"}}}}, {"items", std::move(items)}};
    return put("/api/projects/cafe/tables", Object{{"collections", Array{table}}});
}

class IndexCrash : public testing::Test {
protected:
    IndexCrash() { save_site(server, anna, "cafe", small_site("Cafe", "Hello")); }

    size_t found(int edition) const {
        return server.call(get(fmt::format("/api/search/cafe?q=edition{}", edition)))["items"].items().size();
    }
    int stored_edition() const {
        const auto name = server.call(anna, get("/api/projects/cafe/tables"))["collections"][0]["items"][0]["name"];
        return std::stoi(name.string_or().substr(std::string_view("edition").size()));
    }

    TestServer server;
    const Account anna = server.account("anna");
};

TEST_F(IndexCrash, SearchFindsEveryItemAfterAKillDuringASave) {
    const auto seed = std::random_device{}();
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> share_of_save(0.3, 0.9);

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(server.send(anna, edition_of_tables(1)).status, 200);
    const std::chrono::duration<double> save_takes = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(found(1), items_in_table);

    for (int edition = 2; edition <= 6; ++edition) {
        {
            const std::jthread saving([&] { (void)server.send(anna, edition_of_tables(edition)); });
            std::this_thread::sleep_for(save_takes * share_of_save(random));
            server.stop(SIGKILL);
        }
        const auto logged_before = server.log().size();
        server.start();
        const auto stored = stored_edition();
        SCOPED_TRACE(fmt::format("edition {}, stored {}", edition, stored));
        EXPECT_TRUE(eventually([&] { return found(stored) == items_in_table; }));
        // What the kill left of the index is made whole once the server serves, not before.
        const auto log = server.log();
        const auto made_whole = log.find("made the search index of 1 site(s) whole", logged_before);
        if (made_whole != std::string::npos) EXPECT_LT(log.find("serving on", logged_before), made_whole);
        for (int other = 1; other <= edition; ++other) {
            if (other != stored) EXPECT_EQ(found(other), 0U) << "by the words of edition " << other;
        }
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace quenro
