#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <gmock/gmock.h>

#include "support/results.h"
#include "support/test_server.h"
#include "support/test_sites.h"

namespace quenro {

// Anna owns the site "bakery", and Ben the site "garage".
struct VisitedSite : testing::Test {
    explicit VisitedSite(ServerSetup setup = {}) : server(std::move(setup)) {
        save_site(server, anna, "bakery", small_site("Bakery"));
        save_site(server, ben, "garage", small_site("Garage"));
    }

    // Stores `count` rows in Anna's database: `insert` ends in a SELECT list, in which `i` counts from 1.
    void insert_rows(int count, std::string_view insert) const {
        const auto numbers = "WITH RECURSIVE numbers(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM numbers WHERE i < ?1)";
        must(db->execute(fmt::format("{} {} FROM numbers", numbers, insert), {count}));
    }

    TestServer server;
    const Account anna = server.account("anna");
    const Account ben = server.account("ben");
    const std::shared_ptr<DesignerDb> db = server.designer_db("anna");
};

inline json::Value parsed(std::string_view text) {
    return must(json::parse(text));
}

}  // namespace quenro
