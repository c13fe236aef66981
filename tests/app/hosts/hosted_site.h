#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <gmock/gmock.h>

#include "support/results.h"
#include "support/test_server.h"
#include "support/test_sites.h"

namespace quenro {

inline TestRequest attach(std::string_view domain, std::string_view site = "anna/day-menu") {
    return post("/api/domains", json::Object{{"domain", domain}, {"site", site}});
}

inline TestRequest at(std::string host, TestRequest request = get("/")) {
    return with_header(std::move(request), "host", std::move(host));
}

// Anna has published "menu" at "anna/day-menu", on a server with subdomains of "sites.example".
struct Domains : testing::Test {
    Domains() { publish_site(server, anna, "menu", small_site("Day menu", "Soup of the day")); }

    // As a zone file writes it, with a final dot.
    TestServer server{{.environment = {{"QUENRO_SUBDOMAINS", "Sites.example."},
                                       {"QUENRO_PUBLIC_URL", "https://my-editor.sites.example"},
                                       {"QUENRO_DNS", "A record to 192.0.2.1"}}}};
    const Account anna = server.account("anna");
    const Account ben = server.account("ben");
    const std::string site = "Soup of the day";
    const std::string front_end = "the front end's index";
};

}  // namespace quenro
