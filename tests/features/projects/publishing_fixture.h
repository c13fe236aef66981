/*
 * Starts a server with the designer anna for each test and looks at her published sites from three
 * sides: as visitors fetch them, as folders on disk, and as rows in the databases. The last two
 * reach past the server's requests, so tests can also set up or find states that no request would
 * show.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/results.h"
#include "support/test_sites.h"

namespace quenro {

// A server with the designer anna, and ways to look at what it has published.
class PublishingFixture : public testing::Test {
protected:
    static TestRequest publish(std::string_view id) { return post("/api/publish", json::Object{{"project", id}}); }

    TestResponse fetch(std::string_view path) const { return server.send(get(fmt::format("/sites/{}", path))); }
    Path annas_sites() const { return server.data_dir() / "designers" / "anna" / "sites"; }

    std::vector<std::string> names_in_annas_sites() const {
        std::vector<std::string> names;
        for (const auto& path : list_folder(annas_sites())) names.push_back(path.filename());
        return names;
    }

    std::string stored_address(std::string_view id) const {
        return server.call(anna, get(fmt::format("/api/projects/{}", id)))["publish"].string_or();
    }

    void add_domain(std::string_view domain, std::string_view address) const {
        must(server.core_db()->execute("INSERT INTO domains VALUES (?1, ?2, ?3)", {domain, address, anna.id}));
    }

    // In name order, joined by commas.
    std::string domains() const {
        // The inner query sorts before the names are joined; no rows give NULL and so an empty
        // string.
        const auto* sql = "SELECT GROUP_CONCAT(domain) FROM (SELECT domain FROM domains ORDER BY domain)";
        return must(server.core_db()->select_text(sql)).value_or("");
    }

    TestServer server;
    const Account anna = server.account("anna");
};

}  // namespace quenro
