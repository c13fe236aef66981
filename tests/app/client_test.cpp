/*
 * Checks whom a request is taken to come from and which host it asked for. Most tests build a
 * request with a peer address, pass it through `vouch_for_forwarded_headers` and then ask the
 * helpers, which see the headers alone. That call therefore has to come first: it settles which
 * forwarded headers stay and carries the peer's address over into them.
 */
#include "app/client.h"

#include <gtest/gtest.h>

namespace quenro {
namespace {

TEST(Client, ForwardedHeadersCountOnlyFromAPossibleProxy) {
    const struct {
        std::string peer;
        bool host_mode;
        bool believed;
        std::vector<std::string> proxies{};
    } cases[] = {
        {.peer = "127.0.0.1", .host_mode = true, .believed = true},
        {.peer = "10.0.0.2", .host_mode = false, .believed = true},
        {.peer = "10.0.0.2", .host_mode = true, .believed = false},
        {.peer = "203.0.113.9", .host_mode = false, .believed = false},
        {.peer = "203.0.113.9", .host_mode = false, .believed = true, .proxies = {"203.0.113.9"}},
    };
    for (const auto& [peer, host_mode, believed, proxies] : cases) {
        Request request{.headers = {{"host", "asked"},
                                    {"x-forwarded-host", "forwarded"},
                                    {"x-forwarded-proto", "https"},
                                    {"x-forwarded-for", " 198.51.100.1 "}},
                        .peer_address = peer};
        vouch_for_forwarded_headers({.host_mode = host_mode, .further_proxies = proxies}, request);

        // The spaces around the forwarded address are trimmed. When the peer isn't believed, its
        // own address takes the place of the one it sent.
        EXPECT_EQ(client_address(request.headers), believed ? "198.51.100.1" : peer);
        EXPECT_EQ(requested_host(request.headers), believed ? "forwarded" : "asked");
        EXPECT_EQ(request.headers.contains("x-forwarded-proto"), believed);
    }
}

// Only the connection can tell; a device of the network may write any header, or leave one out.
TEST(Client, OnlyALoopbackPeerWithoutAProxyIsThisComputer) {
    const struct {
        std::string peer;
        Headers headers;
        std::string client;
    } cases[] = {
        {.peer = "127.0.0.1", .client = "local"},
        {.peer = "127.0.0.2", .client = "local"},
        {.peer = "::1", .client = "local"},
        {.peer = "::ffff:127.0.0.1", .client = "local"},
        {.peer = "127.0.0.1", .headers = {{"x-forwarded-for", "127.0.0.1"}}, .client = "127.0.0.1"},
        {.peer = "10.0.0.2", .client = "10.0.0.2"},
        {.peer = "10.0.0.2", .headers = {{"host", "localhost"}}, .client = "10.0.0.2"},
        {.peer = "203.0.113.9", .client = "203.0.113.9"},
    };
    for (const auto& [peer, headers, client] : cases) {
        Request request{.headers = headers, .peer_address = peer};
        vouch_for_forwarded_headers({}, request);
        EXPECT_EQ(client_address(request.headers), client) << peer;
        EXPECT_EQ(comes_from_this_computer(request.headers), client == "local") << peer;
    }
}

TEST(Client, TheClientIsWhomOurProxySaw) {
    const std::vector<std::string> named{"10.0.0.1", "192.168.1.1", "2001:db8::1"};
    const struct {
        std::string forwarded_for;
        std::vector<std::string> proxies{};
        std::string client;
    } cases[] = {
        {.forwarded_for = "198.51.100.1", .client = "198.51.100.1"},
        {.forwarded_for = "127.0.0.2", .client = "127.0.0.2"},
        {.forwarded_for = "made up, 198.51.100.1", .client = "198.51.100.1"},
        {.forwarded_for = "198.51.100.7, 127.0.0.2", .client = "127.0.0.2"},
        {.forwarded_for = "198.51.100.7, 192.168.1.20", .client = "192.168.1.20"},
        {.forwarded_for = "198.51.100.7, fd00::20", .client = "fd00::20"},
        {.forwarded_for = "made up, 198.51.100.1, 10.0.0.1 ,192.168.1.1", .client = "192.168.1.1"},
        {.forwarded_for = "made up, 198.51.100.1, 10.0.0.1 ,192.168.1.1", .proxies = named, .client = "198.51.100.1"},
        {.forwarded_for = "10.0.0.3, 10.0.0.1", .proxies = named, .client = "10.0.0.3"},
        {.forwarded_for = "198.51.100.1, [2001:db8::1]", .proxies = named, .client = "198.51.100.1"},
        {.forwarded_for = "10.0.0.1, 192.168.1.1", .proxies = named, .client = "10.0.0.1"},
    };
    for (const auto& [forwarded_for, proxies, client] : cases) {
        Request request{.headers = {{"x-forwarded-for", forwarded_for}}, .peer_address = "127.0.0.1"};
        vouch_for_forwarded_headers({.further_proxies = proxies}, request);
        EXPECT_EQ(client_address(request.headers), client) << forwarded_for;
    }

    // Two headers of the same name act as one list in their order, so the client is in the second.
    Request split_up{.headers = {{"x-forwarded-for", "made up"}, {"x-forwarded-for", "198.51.100.1"}},
                     .peer_address = "127.0.0.1"};
    vouch_for_forwarded_headers({}, split_up);
    EXPECT_EQ(client_address(split_up.headers), "198.51.100.1");
}

TEST(Client, AMadeUpAddressIsCutShort) {
    // Brackets, a zone and a port make this 63 characters, which have to come through whole; the
    // limit lies somewhere between that and 100.
    const std::string longest_real = "[1111:2222:3333:4444:5555:6666:255.255.255.255%enp0s31f6]:65535";
    EXPECT_EQ(client_address({{"x-forwarded-for", longest_real}}), longest_real);
    EXPECT_LT(client_address({{"x-forwarded-for", std::string(60'000, 'a')}}).size(), 100);
}

TEST(Client, ABaseAddressMustBeOnTheRequestedHost) {
    // Host and port both have to match, so a missing port is refused. In the third address
    // "a.example:81" is only the user part before "@", and the host is b.example. A matching host
    // doesn't help a scheme such as `javascript`. An accepted address loses its query and
    // fragment; a refused one gives an empty string.
    const std::pair<std::string, std::string> cases[] = {
        {"https://a.example:81/app?x#y", "https://a.example:81/app"},
        {"https://a.example/app", ""},
        {"https://a.example:81@b.example/", ""},
        {"javascript://a.example:81/", ""},
    };
    for (const auto& [base, expected] : cases) {
        EXPECT_EQ(external_base_url({{"host", "a.example:81"}}, json::Object{{"base", base}}), expected) << base;
    }
}

}  // namespace
}  // namespace quenro
