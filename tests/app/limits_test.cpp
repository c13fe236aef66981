#include "app/limits.h"

#include <gmock/gmock.h>

#include "app/app_state.h"
#include "base/task.h"
#include "base/text.h"
#include "support/scratch.h"

namespace quenro {
namespace {

Headers from(std::string client) {
    Headers headers;
    headers.set("x-forwarded-for", std::move(client));
    return headers;
}

// The n-th network of a crowd: a /64 of its own, in a /48 of its own.
Headers newcomer(int n) {
    return from(fmt::format("2001:{:x}:{:x}::1", 1 + (n / 65536), n % 65536));
}

TEST(Limits, AClientIsItsNetworkWithinAWiderOne) {
    const struct {
        std::string forwarded_for;
        std::string network;
        std::string wider;
    } cases[] = {
        {.forwarded_for = "2001:db8:1:2::9", .network = "2001:db8:1:2::/64", .wider = "2001:db8:1::/48"},
        {.forwarded_for = "[2001:db8:1:2:3:4:5:6]:443", .network = "2001:db8:1:2::/64", .wider = "2001:db8:1::/48"},
        {.forwarded_for = "2001:db8::1", .network = "2001:db8::/64", .wider = "2001:db8:0::/48"},
        {.forwarded_for = "198.51.100.1", .network = "198.51.100.1", .wider = ""},
        {.forwarded_for = "::ffff:198.51.100.1", .network = "198.51.100.1", .wider = ""},
        {.forwarded_for = "127.0.0.5", .network = "loopback", .wider = ""},
    };
    for (const auto& [forwarded_for, network, wider] : cases) {
        const auto key = client_count(limits::orders, {{"x-forwarded-for", forwarded_for}}, "cafe");
        EXPECT_EQ(key.network, network) << forwarded_for;
        EXPECT_EQ(key.wider_network, wider) << forwarded_for;
        EXPECT_EQ(key.name, "order cafe " + network);
    }
    EXPECT_EQ(client_count(limits::reset_mails, {}).name, "forgot local");
    EXPECT_EQ(shared_count(limits::cloud_sign_ins).name, "cloud-sign-in everyone");
}

// The tables as the server holds them, filled by crowds far larger than they are.
class CrowdedLimits : public testing::Test {
protected:
    TemporaryFolder folder = scratch_folder();
    AppState state{{.data_dir = folder.path()}};
    const BrowserAccount anna = designer_browser(7);

    Checked<CountedTry> try_password(const Headers& headers, std::optional<BrowserAccount> account,
                                     std::string typed = "anna", std::string realm = "designer") {
        return sync_wait(
            state.workers,
            begin_password_try(state, headers,
                               {.realm = std::move(realm), .typed = std::move(typed), .account = std::move(account)}));
    }
    Checked<CountedTry> try_invitation(const Headers& headers) {
        return sync_wait(state.workers,
                         CountedTry::begin(state, {client_count(limits::wrong_invitation_codes, headers)}));
    }

    // One wrong invitation code from each of `count` new networks, as a crowd sends them.
    void crowd_fails_once(int first, int count) {
        auto& failures = state.try_log.failures;
        for (int n = first; n < first + count; ++n) {
            const std::vector keys{client_count(limits::wrong_invitation_codes, newcomer(n))};
            if (failures.admit(keys).recorded.front()) failures.settle(keys, RateLimit::Outcome::Failed);
        }
    }

    // Locks of more networks than the table holds.
    static void fill_with_locks(RateLimit& table, const Limit& limit) {
        for (int n = 0; n < 101'000; ++n) {
            const auto key = client_count(limit, newcomer(n));
            for (size_t tried = 0; tried < limit.most; ++tried) static_cast<void>(table.allows(key));
        }
    }
};

std::string refusal_of(const Checked<CountedTry>& counted) {
    if (counted) return "";
    const auto& answer = counted.error().response;
    return fmt::format("{} {}", answer.status, std::get<std::string>(answer.body));
}

// A guesser who comes from a new network each time, between crowds that each fill the table, is stopped at the
// account all the same; a name that is no account keeps no count.
TEST_F(CrowdedLimits, AnAccountsCountOutlastsEveryCrowd) {
    int network = 200'000;
    for (int round = 0; round < 4; ++round) {
        for (int guess = 0; guess < 25; ++guess) {
            auto counted = try_password(newcomer(network++), anna);
            ASSERT_TRUE(counted) << refusal_of(counted);
            counted->failed();
        }
        crowd_fails_once(round * 110'000, 110'000);
    }
    EXPECT_THAT(refusal_of(try_password(newcomer(network++), anna)),
                testing::HasSubstr("429 {\"error\":\"This account has had too many wrong passwords; try again in"));
    EXPECT_TRUE(try_password(newcomer(network++), std::nullopt, "nobody"));
}

// A newcomer is served beside tables full of a crowd's locks, which all hold.
TEST_F(CrowdedLimits, ATableOfLocksRefusesNoNewcomer) {
    fill_with_locks(state.try_log.counts, limits::reset_mails);
    fill_with_locks(state.try_log.failures, limits::wrong_invitation_codes);
    const auto her = from("192.0.2.1");
    for (const auto* limit : {&limits::orders, &limits::form_posts, &limits::shop_sign_ups, &limits::chat_visitors}) {
        EXPECT_FALSE(too_many_tries(state, *limit, her, "cafe")) << limit->kind;
    }
    auto signing_in = try_password(her, anna);
    ASSERT_TRUE(signing_in) << refusal_of(signing_in);
    signing_in->succeeded();
    EXPECT_TRUE(try_invitation(from("127.0.0.1")));

    EXPECT_TRUE(too_many_tries(state, limits::reset_mails, newcomer(500)));
    EXPECT_THAT(refusal_of(try_invitation(newcomer(500))), testing::HasSubstr("429"));
}

// One client's share of a table bounds what it holds, making room from its own keys that matter least, and no one
// else behind its address is refused for it.
TEST_F(CrowdedLimits, AClientsShareBoundsOnlyWhatItHolds) {
    const auto office = from("198.51.100.9");
    ASSERT_FALSE(too_many_tries(state, limits::orders, office, "cafe", limits::orders.most - 1));
    for (int shop = 0; shop < 1'000; ++shop) {
        if (shop < 600) {
            auto guess = try_password(office, std::nullopt, "a@example.com", fmt::format("shop made-up-{}", shop));
            ASSERT_TRUE(guess) << refusal_of(guess);
            guess->failed();
        }
        ASSERT_FALSE(too_many_tries(state, limits::orders, office, fmt::format("shop{}", shop)));
    }
    auto colleague = try_password(office, anna);
    ASSERT_TRUE(colleague) << refusal_of(colleague);
    colleague->succeeded();

    EXPECT_FALSE(too_many_tries(state, limits::orders, office, "another shop"));
    EXPECT_FALSE(too_many_tries(state, limits::orders, office, "cafe"));
    EXPECT_TRUE(too_many_tries(state, limits::orders, office, "cafe")) << "the count nearest its limit was forgotten";
}

// An account's known browsers make room among themselves; when all that it holds are locked, one more counts as a
// new browser.
TEST_F(CrowdedLimits, AnAccountsKnownBrowsersMakeRoomAmongThemselves) {
    const auto known = [&]() {
        Response signed_in;
        remember_browser(state, signed_in, {}, anna);
        auto headers = from("203.0.113.5");
        headers.set("cookie", std::string(before_any(signed_in.headers.get("set-cookie").value_or(""), ";")));
        return headers;
    };
    const auto fail_with = [&](const Headers& browser) {
        auto counted = try_password(browser, anna);
        if (counted) counted->failed();
        return counted.has_value();
    };
    std::vector<Headers> browsers;
    for (size_t browser = 0; browser < limits::known_browsers_per_account; ++browser) {
        browsers.push_back(known());
        ASSERT_TRUE(fail_with(browsers.back()));
    }
    for (int guess = 0; guess < 100; ++guess) ASSERT_TRUE(fail_with(newcomer(guess)));
    ASSERT_THAT(refusal_of(try_password(newcomer(100), anna)), testing::HasSubstr("This account has had"));

    browsers.push_back(known());
    EXPECT_TRUE(try_password(browsers.back(), anna)) << "one more browser found no room";
    for (const auto& browser : browsers) {
        while (fail_with(browser)) {
        }
    }
    EXPECT_THAT(refusal_of(try_password(known(), anna)), testing::HasSubstr("This account has had"));
}

}  // namespace
}  // namespace quenro
