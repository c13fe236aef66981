#include "app/hosts/hosted_site.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;

TEST_F(Domains, OnlyAFreeNameOfOnesOwnIsAttachedToOnesOwnSite) {
    publish_site(server, ben, "cars", small_site("Cars"));
    const auto refused = [&](const std::string& domain, std::string why) {
        return Exchange{.name = domain,
                        .as = anna,
                        .request = at("editor.example", attach(domain)),
                        .status = 400,
                        .contains = std::move(why)};
    };
    const Array annas{Object{{"domain", "xn--bcher-kva.example"}, {"site", "anna/day-menu"}}};

    server.expect({
        refused("192.0.2.7", "IP address"),
        refused("127.1", "IP address"),
        refused("2001:db8::1", "IP address"),
        refused("https://a.example/", "isn't a domain name"),
        refused("localhost", "isn't a domain name"),
        refused("", "isn't a domain name"),
        refused("www.Editor.example.", "server's own"),
        refused("sites.example", "server's own"),
        refused("cars-ben.sites.example", "server's own"),
        {.name = "signed out", .request = attach("a.example"), .status = 401},
        {.name = "not published",
         .as = anna,
         .request = attach("a.example", "anna/x"),
         .status = 400,
         .error = "Publish the site first."},
        {.name = "another's site", .as = ben, .request = attach("a.example"), .status = 403},
        {.name = "attached", .as = anna, .request = attach(" WWW.Bücher.example:443 ")},
        {.name = "taken", .as = ben, .request = attach("xn--bcher-kva.example", "ben/cars"), .status = 409},
        {.name = "listed",
         .as = anna,
         .request = get("/api/domains"),
         .has = Object{{"domains", annas}, {"dns", "A record to 192.0.2.1"}}},
        {.name = "not for another", .as = ben, .request = get("/api/domains"), .has = Object{{"domains", Array{}}}},
        {.name = "another removes", .as = ben, .request = del("/api/domains/xn--bcher-kva.example"), .status = 404},
        {.name = "served", .request = at("xn--bcher-kva.example"), .contains = site},
        {.name = "removed", .as = anna, .request = del("/api/domains/b%C3%BCcher.example")},
        {.name = "no longer served", .request = at("xn--bcher-kva.example"), .contains = front_end},
    });
}

}  // namespace
}  // namespace quenro
