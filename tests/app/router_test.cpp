#include "app/router.h"

#include <atomic>
#include <span>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "support/scratch.h"

namespace quenro {
namespace {

std::atomic<int> handled{0};

Reply count_and_answer(AppState& /*state*/, const Request& /*request*/) {
    ++handled;
    return ok_reply();
}

struct Case {
    std::string method;
    std::string path;
    Headers headers;
    int status;
};

class Routing : public testing::Test {
protected:
    Routing() {
        routes.post("/editor", count_and_answer);
        routes.put("/editor", count_and_answer);
        routes.del("/editor", count_and_answer);
        routes.get("/editor", count_and_answer);
        routes.for_pictures().post("/picture", count_and_answer);
        routes.for_visitors().post("/visitor", count_and_answer);
        routes.slow().from_any_page().taking_forms().post("/form", count_and_answer);
        routes.from_any_page().post("/any-page", count_and_answer);
    }

    // Runs the cases, and gives the body of each answer.
    std::vector<std::string> expect(std::span<const Case> cases) {
        std::vector<std::string> bodies;
        for (const auto& [method, path, headers, status] : cases) {
            SCOPED_TRACE(fmt::format("case {}: {} {}", bodies.size() + 1, method, path));
            Request request{.method = method, .path = path, .headers = headers, .body = R"({"project": "tea"})"};
            const auto dispatch = table.dispatch(request);
            EXPECT_TRUE(dispatch);
            if (!dispatch) continue;

            const int handled_before = handled;
            const auto& handoff = std::get<Handoff>(*dispatch);
            const auto response = sync_wait(*handoff.pool, handoff.endpoint(request));
            EXPECT_EQ(response.status, status);
            EXPECT_EQ(handled - handled_before, status == 200 ? 1 : 0);
            EXPECT_EQ(response.headers.contains("access-control-allow-origin"), path == "/visitor");
            bodies.push_back(std::get<std::string>(response.body));
        }
        return bodies;
    }

    const TemporaryFolder folder = scratch_folder();
    AppState state{{.data_dir = folder.path()}};
    RouteTable table;
    const Router routes{state, table};
};

Headers typed(std::string_view content_type, Headers headers = {}) {
    headers.add("content-type", std::string(content_type));
    return headers;
}

// A form on any page of this host posts with the cookie of whoever is signed in here.
TEST_F(Routing, OnlyRoutesForVisitorsAndFormsTakeWhatAFormSends) {
    const Case cases[] = {
        {"POST", "/editor", typed("application/x-www-form-urlencoded"), 415},
        {"POST", "/editor", typed("multipart/form-data; boundary=----a"), 415},
        {"POST", "/editor", typed("Text/Plain ; charset=UTF-8"), 415},
        {"POST", "/editor", {}, 200},
        {"POST", "/editor", typed("application/json"), 200},
        {"POST", "/editor", typed("image/png"), 200},
        {"PUT", "/editor", typed("application/x-www-form-urlencoded"), 200},
        {"POST", "/visitor", typed("text/plain"), 200},
        {"POST", "/form", typed("application/x-www-form-urlencoded"), 200},
        {"POST", "/form", typed("multipart/form-data; boundary=----a"), 200},
        {"POST", "/any-page", typed("text/plain"), 415},
    };
    for (const auto& body : expect(cases)) {
        if (body != "{\"ok\":true}") EXPECT_EQ(body, "Expected request with `Content-Type: application/json`");
    }
}

TEST_F(Routing, ARouteForPicturesRefusesAFormAsItRefusesAnyOtherType) {
    const Case cases[] = {
        {"POST", "/picture", typed("text/plain"), 415},
        {"POST", "/picture", typed("multipart/form-data; boundary=----a"), 415},
        {"POST", "/picture", typed("image/png"), 200},
    };
    EXPECT_THAT(expect(cases), testing::ElementsAre(R"({"error":"A PNG, JPEG, WebP or GIF picture, please."})",
                                                    testing::_, R"({"ok":true})"));
}

// The cookie comes along from every page of the same site: a subdomain, or another port of the same host.
TEST_F(Routing, OnlyThisOriginsPagesMayChangeWhatTheSignedInHave) {
    const Header host{.name = "host", .value = "Sites.Example.com"};
    const Header behind_tls{.name = "x-forwarded-proto", .value = "https"};
    const auto from = [&](std::string_view origin) {
        return Headers{host, behind_tls, {.name = "origin", .value = std::string(origin)}};
    };
    const auto fetched = [&](std::string_view site, std::string_view origin = "https://evil.example.com") {
        auto headers = from(origin);
        headers.add("sec-fetch-site", std::string(site));
        return headers;
    };
    const Case cases[] = {
        {"POST", "/editor", fetched("same-site"), 403},
        {"POST", "/editor", fetched("cross-site"), 403},
        {"PUT", "/editor", fetched("same-site"), 403},
        {"DELETE", "/editor", fetched("cross-site"), 403},
        {"POST", "/editor", typed("text/plain", fetched("cross-site")), 403},
        {"POST", "/picture", fetched("same-site"), 403},
        {"POST", "/editor", fetched("same-origin"), 200},
        {"POST", "/editor", fetched("none"), 200},
        {"GET", "/editor", fetched("cross-site"), 200},
        {"POST", "/visitor", fetched("cross-site"), 200},
        {"POST", "/form", fetched("cross-site"), 200},
        {"POST", "/any-page", fetched("cross-site"), 200},

        // Without the browser's word for it, the page's origin against the one that the proxy says was asked for.
        {"POST", "/editor", from("https://evil.example.com"), 403},
        {"POST", "/editor", from("https://sites.example.com:8443"), 403},
        {"POST", "/editor", from("http://sites.example.com"), 403},
        {"POST", "/editor", from("null"), 403},
        {"POST", "/editor", from("https://sites.example.com"), 200},
        {"POST", "/editor", from("https://sites.example.com:443"), 200},
        {"DELETE", "/editor", from("https://sites.example.com"), 200},
        {"POST", "/editor", {host}, 200},
    };
    const auto bodies = expect(cases);
    EXPECT_EQ(bodies[0], R"({"error":"Only this server's own pages can do that, not a page of another site."})");
}

}  // namespace
}  // namespace quenro
