#include "app/access.h"

#include <gtest/gtest.h>

#include "support/test_server.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Object;

TestRequest at(std::string host, TestRequest request) {
    return with_header(std::move(request), "host", std::move(host));
}

// A page whose name was made to point at this computer (DNS rebinding) brings that name in `host`, and may add
// an `x-forwarded-host` of its choice.
TEST(WithoutSignIn, OnlyThisComputersNamesActAsTheAdmin) {
    TestServer server({.accounts = Accounts::Off});
    const auto cafe = publish_site(server, server.admin(), "cafe", small_site("Cafe", "Our menu"));
    const auto port = std::to_string(server.port());
    const std::string refused =
        "This Quenro has no sign-in, so it takes that only at this computer's own names, such as localhost.";

    server.expect({
        {.name = "localhost", .request = at("localhost:" + port, get("/api/projects")), .contains = "cafe"},
        {.name = "IPv6 loopback", .request = at("[::1]:" + port, get("/api/projects")), .contains = "cafe"},
        {.name = "another loopback address", .request = at("127.0.0.2", get("/api/projects")), .contains = "cafe"},
        {.name = "rebound list", .request = at("rebound.test:" + port, get("/api/projects")), .status = 401},
        {.name = "rebound domains",
         .request = at("rebound.test:" + port, get("/api/domains")),
         .status = 403,
         .error = refused},
        {.name = "rebound delete", .request = at("rebound.test", del("/api/projects/cafe")), .status = 403},
        {.name = "a made-up forwarded host",
         .request = with_header(del("/api/projects/cafe"), "x-forwarded-host", "rebound.test"),
         .status = 403},
        {.name = "rebound status",
         .request = at("rebound.test", get("/api/status")),
         .has = Object{{"signed", false}, {"user", nullptr}}},
        {.name = "rebound owner in the chat",
         .request = at("rebound.test", post("/api/chat/cafe/join", Object{{"name", "admin"}, {"staff", true}})),
         .contains = R"("name":"admin","staff":false)"},
        {.name = "the published page", .request = at("rebound.test", get("/sites/" + cafe + "/")), .contains = "menu"},
        {.name = "its visitors' like",
         .request = at("rebound.test", post("/api/social/cafe/like/1")),
         .has = Object{{"likes", 1}}},
        {.name = "still there", .request = get("/api/projects/cafe"), .contains = "Our menu"},
    });
}

// A proxy, or a device of the network, speaks for a client elsewhere whatever `host` it writes; a page of another
// origin speaks for itself. The sign-in form that such a browser is shown says where the editor is.
TEST(WithoutSignIn, OnlyThisComputersOwnProgramsAndPagesActAsTheAdmin) {
    TestServer server({.accounts = Accounts::Off});
    publish_site(server, server.admin(), "cafe", small_site("Cafe", "Our menu"));
    const auto port = std::to_string(server.port());
    const auto elsewhere =
        "This Quenro has no sign-in, so its editor opens only on the computer that it runs on, at "
        "http://127.0.0.1:" +
        port + "/app.";
    // One who is on this computer, at another of its names, is told where to go there.
    const auto here =
        "This Quenro has no sign-in, so its editor opens only at this computer's own names: go to "
        "http://127.0.0.1:" +
        port + "/app.";
    const auto sign_in = post("/api/login", Object{{"name", "admin"}, {"password", "a guess"}});

    server.expect({
        {.name = "a device behind a proxy",
         .request = from_client("192.168.1.20", at("localhost:" + port, del("/api/projects/cafe"))),
         .status = 403,
         .error = elsewhere},
        {.name = "a page of another origin",
         .request = from_page("http://localhost:1", get("/api/domains")),
         .status = 403,
         .error = "Only this server's own pages can do that, not a page of another site."},
        {.name = "a sandboxed page", .request = from_page("null", get("/api/domains")), .status = 403},
        {.name = "the server's own page", .request = from_page("http://127.0.0.1:" + port, get("/api/domains"))},
        {.name = "a sign-in at another name",
         .request = at("mybox.lan:" + port, sign_in),
         .status = 403,
         .error = here},
        // The editor's page shows that at once, rather than a form for accounts that don't exist.
        {.name = "the status at another name",
         .request = at("mybox.lan:" + port, get("/api/status")),
         .has = Object{{"signed", false}, {"no_sign_in", here}}},
        {.name = "the status through a proxy",
         .request = from_client("192.168.1.20", get("/api/status")),
         .has = Object{{"no_sign_in", elsewhere}}},
        {.name = "a sign-in through a proxy", .request = from_client("192.168.1.20", sign_in), .status = 403},
        {.name = "a sign-in at this computer", .request = sign_in, .has = Object{{"ok", true}}},
        {.name = "still there", .request = get("/api/projects/cafe"), .contains = "Our menu"},
    });
}

}  // namespace
}  // namespace quenro
