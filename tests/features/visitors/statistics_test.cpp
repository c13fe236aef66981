/*
 * Sends visitors' beacons and checks what the owner's statistics make of them. One test goes
 * through the public address and looks at kinds and labels; the other writes 400 days of rows
 * straight into the database and checks which of them a period takes in.
 */
#include "base/clock.h"
#include "features/visitors/visited_site.h"

namespace quenro {
namespace {

TestRequest beacon(std::string body, const std::string& site = "bakery") {
    return {.method = "POST", .target = "/api/hit/" + site, .body = std::move(body)};
}

struct Statistics : VisitedSite {
    json::Value statistics(const std::string& days = "") const {
        return server.call(anna, get("/api/stats/bakery?days=" + days));
    }
};

TEST_F(Statistics, CountsKnownKindsUnderCleanLabelsAndAnswersAllAlike) {
    // The exhibit's label is a control character, these 80 and a y. Cleaning has to come before
    // the cut: cut first, only 79 would be left.
    const std::string longest(80, 'x');
    for (const auto& request : {
             beacon(R"({"k": "view", "l": "/"})"),
             beacon(R"({"k": "view", "l": " /\n"})"),
             beacon(R"({"k": "view"})"),
             beacon(R"({"k": "cart", "l": "Rye\tbread"})"),
             beacon(R"({"k": "exhibit", "l": "\u0001)" + longest + R"(y"})"),
             beacon(R"({"k": "View", "l": "/"})"),
             beacon(R"({"k": 1})"),
             beacon("view"),
             beacon(R"({"k": "view"})", "garage"),
             beacon(R"({"k": "view"})", "nobodys"),
         }) {
        const auto answer = server.send(request);
        EXPECT_EQ(answer.body, "{}") << request.body;
        EXPECT_EQ(answer.header("access-control-allow-origin"), "*");
    }

    const auto counted = statistics();
    EXPECT_EQ(counted["pages"], parsed(R"([{"label": "/", "n": 2}, {"label": "", "n": 1}])"));
    EXPECT_EQ(counted["cart"], parsed(R"([{"label": "Ryebread", "n": 1}])"));
    EXPECT_EQ(counted["exhibit"][0]["label"], longest);
    EXPECT_EQ(counted["orders"], parsed(R"({"n": 0, "cents": 0, "currency": null})"));
    // Two views of "/", one without a label, one cart and one exhibit make 5. The unknown kinds,
    // the text that isn't JSON and the beacons for other sites add nothing here.
    EXPECT_EQ(query_text(*db, "SELECT SUM(n) FROM hits"), "5");
    EXPECT_EQ(server.send(ben, get("/api/stats/bakery")).status, 403);
}

TEST_F(Statistics, SumsWhatLiesInThePeriod) {
    // Row i lies i days and an hour back.
    const auto time = fmt::format("{} - i * 86400 - 3600", now_secs());
    const auto day = "date('now', -i || ' days')";
    // Row i stands for i views of a page named i, so within a period the oldest day has the most.
    insert_rows(400, fmt::format("INSERT INTO hits SELECT 'bakery', {}, 'view', i, i", day));
    insert_rows(
        400, fmt::format("INSERT INTO entries(site, form, time, page, fields) SELECT 'bakery', '', {}, '', ''", time));
    insert_rows(400, fmt::format("INSERT INTO orders(site, time, customer, lines, cents, currency, status) "
                                 "SELECT 'bakery', {}, '', '', 100, 'EUR', iif(i = 1, 'cancelled', 'paid')",
                                 time));

    // Anything but a whole number falls back to 30 days, and the rest is held between 1 and 366.
    // %2B7 is +7 as a URL writes it.
    const std::pair<std::string, int> periods[] = {{"", 30}, {"1.5", 30}, {"%2B7", 7}, {"-3", 1}, {"1000", 366}};
    for (const auto& [asked, days] : periods) {
        const auto summed = statistics(asked);
        // With 30 days, row 29 is in and row 30, which lies 30 days and an hour back, is out, so
        // 29 are counted.
        EXPECT_EQ(summed["entries"]["n"], days - 1) << asked;
        EXPECT_EQ(summed["days"][0]["day"], summed["since"]) << asked;
    }

    const auto month = statistics();
    // Of those 29 orders the cancelled one in row 1 is left out: 28 * 100 = 2800 cents.
    EXPECT_EQ(month["orders"], parsed(R"({"n": 28, "cents": 2800, "currency": "EUR"})"));
    EXPECT_EQ(month["pages"].items().size(), 12);
    // Row 29 is both the first day and the most viewed page, so the two counts must agree.
    EXPECT_EQ(month["pages"][0]["n"], month["days"][0]["n"]);
}

}  // namespace
}  // namespace quenro
