/*
 * Sends requests under different Host headers to a test server and checks which of them reach a
 * published site, the editor's front end or nothing. The first test starts a server without a
 * public address, where an admin's sign-in settles the server's own host. The others use the
 * Domains fixture, whose site answers at a subdomain as well as at the domains attached to it. The
 * requests in a list build on each other, so their order matters.
 */
#include "app/hosts/hosted_site.h"

namespace quenro {
namespace {

using json::Object;
using testing::HasSubstr;

TEST(OwnHost, WithoutAPublicAddressItIsWhereAnAdminSignsIn) {
    TestServer server;
    const auto anna = server.account("anna");
    publish_site(server, anna, "menu", small_site("Day menu"));
    const auto sign_in = [](std::string_view name) {
        return post("/api/login", Object{{"name", name}, {"password", TestServer::password}});
    };

    // The admin's sign-in makes editor.example the server's own, so the later claim to it gets 400
    // even though it comes in under another host. Anna's sign-in at soup.example must not do the
    // same, or her own claim to that domain would fail at the end.
    server.expect({
        {.name = "an admin", .request = at("www.editor.example:8080", sign_in("admin"))},
        {.name = "a designer", .request = at("soup.example", sign_in("anna"))},
        {.name = "claimed under a forged host",
         .as = anna,
         .request = at("forged.example", attach("editor.example")),
         .status = 400,
         .contains = "server's own"},
        {.name = "a designer's word counts for nothing", .as = anna, .request = attach("soup.example")},
    });
}

TEST_F(Domains, AHostShowsItsSiteAcrossRestartsUntilItIsUnpublished) {
    server.call(anna, attach("soup.example"));
    // The restart makes the server find the attached domain in what it stored, not in memory.
    server.restart();

    // Case, a leading www, a final dot and a port make no difference to a domain. Unpublishing
    // drops the domain for good: publishing again brings the site back, but soup.example then
    // shows the front end.
    server.expect({
        {.name = "any spelling", .request = at("WWW.Soup.example.:8080"), .contains = site},
        {.name = "subdomain", .request = at("day-menu-anna.sites.example"), .contains = site},
        {.name = "subdomain of no site", .request = at("other-anna.sites.example"), .status = 404},
        {.name = "the base domain", .request = at("sites.example"), .contains = front_end},
        {.name = "the server's own host", .request = at("my-editor.sites.example"), .contains = front_end},
        {.name = "a look-alike", .request = at("day-menu-anna.xsites.example"), .contains = front_end},
        {.name = "unpublish", .as = anna, .request = del("/api/projects/menu/publish")},
        {.name = "publish again", .as = anna, .request = post("/api/publish", Object{{"project", "menu"}})},
        {.name = "the domain is gone", .request = at("soup.example"), .contains = front_end},
    });
}

TEST_F(Domains, AHostOffersTheSiteAndItsServicesButNotTheEditor) {
    must(write_file(server.data_dir() / "designers/anna/sites/day-menu/fa/index.html", "in Persian"));
    const auto on_site = [](TestRequest request) { return at("day-menu-anna.sites.example", std::move(request)); };

    // A path without a dot falls back to the site's page, while one that names a file must exist.
    // The last case gets 401, not 404: the route is offered here, but Anna's sign-in to the editor
    // doesn't count on a site's host.
    server.expect({
        {.name = "a language", .request = on_site(get("/fa/")), .contains = "in Persian"},
        {.name = "no dot", .request = on_site(get("/lunch")), .contains = site},
        {.name = "no such file", .request = on_site(get("/lunch.html")), .status = 404},
        {.name = "the marker", .request = on_site(get("/.owner")), .status = 404},
        {.name = "outside", .request = on_site(get("/%2e%2e/%2e%2e/data.db")), .status = 404},
        {.name = "a visitors' service", .request = on_site(get("/api/shop/menu/stock"))},
        {.name = "signing in", .request = on_site(post("/api/login")), .status = 404},
        {.name = "the editor's routes", .as = anna, .request = on_site(get("/api/forms/menu")), .status = 404},
        {.name = "the cookie", .as = anna, .request = on_site(del("/api/social/menu/note/1")), .status = 401},
    });

    // The first two stay on the site's host; the editor's own paths go to the public address, with
    // their query kept.
    const std::pair<std::string, std::string> redirects[] = {
        {"/fa", "/fa/"},
        {"/old/link", "/"},
        {"/app?signup", "https://my-editor.sites.example/app?signup"},
        {"/sites/ben/cars/", "https://my-editor.sites.example/sites/ben/cars/"},
    };
    for (const auto& [from, to] : redirects) EXPECT_EQ(server.send(on_site(get(from))).header("location"), to);
}

TEST_F(Domains, SearchEnginesAreToldTheHostTheyAsked) {
    server.call(anna, attach("soup.example"));
    const auto over_tls = with_header(at("www.soup.example", get("/sitemap.xml")), "x-forwarded-proto", "https");

    EXPECT_THAT(server.send(over_tls).body, HasSubstr("<loc>https://www.soup.example/</loc>"));
    EXPECT_THAT(server.send(at("soup.example:81", get("/robots.txt"))).body,
                HasSubstr("Sitemap: http://soup.example:81/sitemap.xml\n"));
}

}  // namespace
}  // namespace quenro
