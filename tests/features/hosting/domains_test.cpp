#include <array>
#include <climits>

#include <unistd.h>

#include "app/hosts/hosted_site.h"
#include "base/text.h"
#include "net/address.h"
#include "support/own_resolver.h"
#include "support/scratch.h"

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

// The household's browsers reach this machine, their router and their neighbours by names that nobody else resolves;
// a site there would take the place of the editor's sign-in.
TEST_F(Domains, NoSiteTakesANameThatOnlyThisComputerOrItsNetworkKnows) {
    std::array<char, HOST_NAME_MAX + 1> name{};
    ASSERT_EQ(gethostname(name.data(), name.size()), 0);
    const auto machine = ascii_lower(name.data());
    const std::string local = "known only on this computer or its local network";

    std::vector<Exchange> exchanges;
    for (const auto& domain :
         {machine + ".lan", machine + ".home.arpa", machine + ".fritz.box", machine + ".localdomain",
          ascii_upper(machine) + ".Lan.", std::string("localhost.localdomain"), std::string("app.localhost"),
          std::string("printer.local"), std::string("nas.home"), std::string("wiki.internal"), std::string("mail.corp"),
          std::string("speedport.ip")}) {
        exchanges.push_back({.name = domain, .as = anna, .request = attach(domain), .status = 400, .contains = local});
    }
    exchanges.push_back({.name = "the machine", .as = anna, .request = attach(machine), .status = 400});
    exchanges.push_back(
        {.name = "the machine.local", .as = anna, .request = attach(machine + ".local"), .status = 400});
    // Names that merely look alike are anyone's.
    for (const auto* domain : {"soup.example.com", "mylan.example", "corp.example.com", "local.example"}) {
        exchanges.push_back({.name = domain, .as = anna, .request = attach(domain), .has = Object{{"domain", domain}}});
    }
    server.expect(exchanges);
    EXPECT_EQ(server.call(anna, get("/api/domains"))["domains"].as_array()->size(), 4);
}

std::string machine_name() {
    std::array<char, HOST_NAME_MAX + 1> name{};
    EXPECT_EQ(gethostname(name.data(), name.size()), 0);
    return ascii_lower(before_any(name.data(), "."));
}

// A server of the household, where guests make accounts: none may take a name by which the household reaches this
// machine or another of its devices, whichever router names them and whatever it calls its network.
TEST(HouseholdDomains, NoGuestTakesANameThatThisNetworkGivesOneOfItsDevices) {
    const auto scratch = scratch_folder();
    const auto machine = machine_name();
    // Its own address on the network, else one of loopback's.
    const auto own = lan_address().value_or("127.0.1.1");
    const auto hosts = scratch.path() / "hosts";
    must(write_file(hosts, fmt::format("{0} {1}.box shop.example.com\n"
                                       "192.168.1.20 printer.example.org\n"
                                       "fd00::7 nas.example.net\n"
                                       "169.254.10.1 camera.example.org\n"
                                       "203.0.113.5 bakery.example.com {1}.com\n",
                                       own, machine)));
    auto environment = own_resolver(hosts);
    environment["QUENRO_HOST_MODE"] = "1";
    TestServer server({.environment = environment});
    const auto guest = server.account("guest");
    publish_site(server, guest, "menu", small_site("Day menu", "Soup of the day"));

    const std::string local = "known only on this computer or its local network";
    std::vector<Exchange> exchanges;
    // The machine's name under the suffixes that routers give their networks, which the name server needn't know.
    for (const auto* suffix : {".station", ".gateway", ".domain", ".attlocal.net", ".hsd1.ca.comcast.net", ".box"}) {
        exchanges.push_back({.name = machine + suffix,
                             .as = guest,
                             .request = attach(machine + suffix, "guest/day-menu"),
                             .status = 400,
                             .contains = local});
    }
    // Names that this network resolves to this machine or to a private address.
    for (const auto* domain : {"shop.example.com", "printer.example.org", "nas.example.net", "camera.example.org"}) {
        exchanges.push_back({.name = domain,
                             .as = guest,
                             .request = attach(domain, "guest/day-menu"),
                             .status = 400,
                             .contains = local});
    }
    // The internet's names, and those that nobody resolves yet, are anyone's, the machine's name under a domain of
    // the internet among them.
    for (const auto& domain : {std::string("bakery.example.com"), machine + ".com", std::string("new.example.org"),
                               machine + ".example.com"}) {
        exchanges.push_back({.name = domain,
                             .as = guest,
                             .request = attach(domain, "guest/day-menu"),
                             .has = Object{{"domain", domain}}});
    }
    server.expect(exchanges);
}

}  // namespace
}  // namespace quenro
