#include "net/url.h"

#include <gmock/gmock.h>

#include "net/address.h"
#include "support/results.h"

namespace quenro {
namespace {

using namespace std::string_literals;

TEST(Url, IsTakenApart) {
    const auto url = must(parse_url("SMTP://ann%40shop.example:p%3Aw@Bücher.example:587/me?tls=required#top"));
    EXPECT_EQ(url.scheme, "smtp");
    EXPECT_EQ(url.user, "ann@shop.example");
    EXPECT_EQ(url.password, "p:w");
    EXPECT_EQ(url.host, "xn--bcher-kva.example");
    EXPECT_EQ(url.port, 587);
    EXPECT_EQ(url.text(), "smtp://ann%40shop.example:p%3Aw@xn--bcher-kva.example:587/me?tls=required#top");

    EXPECT_EQ(must(parse_url("smtp://ann@a.example")).password, std::nullopt);
    EXPECT_EQ(must(parse_url("https://[::1]/a/../茶 b?c=%20")).text(), "https://[::1]/%E8%8C%B6%20b?c=%20");
    EXPECT_EQ(must(parse_url("https://a.example")).effective_port(), 443);
}

TEST(Url, RefusesWhatHasNoClearHost) {
    for (const auto& text : {""s, "a.example"s, "http://"s, "file:///etc/passwd"s, "http://a b/"s, "http://a:70000/"s,
                             "http://a/\r\nb"s, "http://a\0.b/"s, "http://evil.example\\@good.example/"s}) {
        EXPECT_FALSE(parse_url(text)) << text;
    }
}

TEST(Url, DomainsGoThroughIdna) {
    EXPECT_EQ(domain_to_ascii("Straße。Example"), "xn--strae-oqa.example");
    EXPECT_EQ(domain_to_ascii("r3---sn.example"), "r3---sn.example");
    for (const auto& text : {""s, "a..b"s, "-a.b"s, "a/b"s, "a b"s, "a／b"s, "xn--0.b"s, std::string(64, 'a')}) {
        EXPECT_EQ(domain_to_ascii(text), std::nullopt) << text;
    }
}

TEST(Url, FormEncoding) {
    EXPECT_EQ(form_urlencode({{"a[0]", "é +~"}, {"b", ""}}), "a%5B0%5D=%C3%A9%20%2B~&b=");
    EXPECT_EQ(form_urldecode("&a+b=%2B=&c&=%zz%4&d=%ff%"),
              (TextPairs{{"a b", "+="}, {"c", ""}, {"", "%zz%4"}, {"d", "\uFFFD%"}}));
}

TEST(Address, KnowsItsKind) {
    const auto kind = [](std::string_view text) -> std::string_view {
        if (!is_ip_address(text)) return "none";
        if (is_loopback_address(text)) return "loopback";
        return is_private_address(text) ? "private" : "public";
    };
    for (const auto* text : {"127.9.9.9", "::1", "[::1]", "::ffff:127.0.0.1"})
        EXPECT_EQ(kind(text), "loopback") << text;
    for (const auto* text : {"10.0.0.1", "172.31.255.255", "192.168.1.1", "fd00::1", "fe80::1"}) {
        EXPECT_EQ(kind(text), "private") << text;
    }
    for (const auto* text : {"172.32.0.0", "11.0.0.1", "255.255.255.255", "2001:db8::1", "::2"})
        EXPECT_EQ(kind(text), "public") << text;
    for (const auto* text : {"", "localhost", "cafe", "127.1", "127.0.0.1.example", "127.0.0.1:80", "127.0.0.01",
                             "1.2.3.256", "127.0.0.1 ", "0000127.0.0.1"}) {
        EXPECT_EQ(kind(text), "none") << text;
    }
}

TEST(Address, NamesTheClientThatLimitsCount) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"127.0.0.1", "loopback"},
        {"127.0.0.41", "loopback"},
        {"::1", "loopback"},
        {"[::1]:8793", "loopback"},
        {"::ffff:127.0.0.2", "loopback"},
        {"198.51.100.7", "198.51.100.7"},
        {"198.51.100.7:443", "198.51.100.7"},
        {"::ffff:198.51.100.7", "198.51.100.7"},
        {"2001:db8:1:2::9", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
        {"[2001:db8:1:2::9]:443", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::9", "2001:db8:1:3::/64"},
        {"fe80::1%eth0", "fe80::/64"},
        {"local", "local"},
        {"made up", "made up"},
    };
    for (const auto& [address, client] : cases) EXPECT_EQ(client_network(address), client) << address;
}

// In host mode a household's devices share the server's own /64, and each is a client of its own there.
TEST(Address, TellsApartTheDevicesOfTheServersOwnNetworks) {
    count_own_networks_by_address({"2001:db8:1:2::5", "[fe80::1]", "192.0.2.1", "::1"});
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"2001:db8:1:2::9", "2001:db8:1:2::9"},
        {"[2001:db8:1:2:0::a]:443", "2001:db8:1:2::a"},
        {"fe80::7%eth0", "fe80::7"},
        {"2001:db8:1:3::9", "2001:db8:1:3::/64"},
        {"192.0.2.9", "192.0.2.9"},
        {"::1", "loopback"},
    };
    for (const auto& [address, client] : cases) EXPECT_EQ(client_network(address), client) << address;

    count_own_networks_by_address({});
    EXPECT_EQ(client_network("2001:db8:1:2::9"), "2001:db8:1:2::/64");
}

TEST(Address, SplitsHostAndPort) {
    EXPECT_EQ(split_host_and_port("[::1]:80")->host, "[::1]");
    EXPECT_EQ(split_host_and_port("a.example:8080")->port, 8080);
    EXPECT_EQ(split_host_and_port("a.example")->port, std::nullopt);
    for (const auto* text : {"", ":80", "a:", "a:65536", "[::1", "[::1]80", "::1"}) {
        EXPECT_FALSE(split_host_and_port(text)) << text;
    }
}

}  // namespace
}  // namespace quenro
