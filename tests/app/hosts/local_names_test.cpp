/*
 * Gives the text of a hosts file and of a resolver's configuration straight to the functions that
 * read them, so the results don't depend on the machine that runs the tests.
 */
#include "app/hosts/local_names.h"

#include <gtest/gtest.h>

namespace quenro {
namespace {

TEST(LocalNames, TheHostsFileNamesTheMachineBesideItsLoopbackAddresses) {
    const std::string hosts =
        "127.0.0.1\tlocalhost\n"
        "127.0.1.1 vm.example.org vm  # the machine\n"
        "::1 ip6-localhost VM6.Example.org.\n"
        "192.0.2.5 printer.example.org\n"
        "# 127.0.0.1 commented.example.org\n";
    const std::pair<std::string_view, bool> cases[] = {
        {"vm.example.org", true},       {"vm6.example.org", true},        {"localhost", true},    {"the", false},
        {"printer.example.org", false}, {"commented.example.org", false}, {"example.org", false},
    };
    for (const auto& [domain, is_machines] : cases) {
        EXPECT_EQ(gives_loopback_address(hosts, domain), is_machines) << domain;
    }
}

TEST(LocalNames, TheResolversSearchDomainsAreTheNetworksOwn) {
    const std::string resolver =
        "# from the router\n"
        "nameserver 192.168.1.1\n"
        "search attlocal.net Home.Example.\n"
        "domain station ; the old form\n"
        "options ndots:1\n";
    // Both search and domain lines count, and a suffix must match a whole entry: "net" is only the
    // end of attlocal.net.
    const std::pair<std::string_view, bool> cases[] = {
        {"attlocal.net", true}, {"home.example", true}, {"station", true}, {"example", false},
        {"192.168.1.1", false}, {"ndots:1", false},     {"net", false},    {"the", false},
    };
    for (const auto& [suffix, is_search] : cases) EXPECT_EQ(is_search_domain(resolver, suffix), is_search) << suffix;
}

}  // namespace
}  // namespace quenro
