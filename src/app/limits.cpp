/*
 * Counts tries against limits and refuses those over them. A cheap try is counted at once, whereas
 * a `CountedTry` takes a place under its keys in one or more tables, waits briefly if only
 * unfinished tries are in its way, and is settled once, as a failure unless told otherwise. For
 * passwords, a valid mark from a known browser selects that browser's own count; without one, the
 * counts of the account and the client apply. The key that signs those marks is kept here too.
 */
#include "app/limits.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "app/app_state.h"
#include "app/client.h"
#include "base/crypto.h"
#include "base/log.h"
#include "base/text.h"
#include "base/wakeup.h"
#include "db/settings.h"

namespace quenro {
namespace {

constexpr std::string_view browser_key_setting = "browser_key";
constexpr std::string_view too_many_from_here = "Too many tries from here; try again later.";

std::string key_name(const Limit& limit, std::string_view scope, std::string_view whom) {
    return scope.empty() ? fmt::format("{} {}", limit.kind, whom) : fmt::format("{} {} {}", limit.kind, scope, whom);
}

// The /48 around an IPv6 client's /64, which a hosting company often gives one customer whole; else nothing. The /64
// comes written with its zeros left out at the end ("2001:db8:1:2::/64").
std::string wider_network_of(std::string_view client) {
    if (!client.ends_with("::/64")) return "";
    auto groups = split(client.substr(0, client.size() - std::string_view("::/64").size()), ":");
    // "2001:db8:1:2::/64" loses its fourth group and gives "2001:db8:1::/48". "2001:db8::/64" has
    // only two, so the third is added empty and written as 0: "2001:db8:0::/48".
    groups.resize(3);
    for (auto& group : groups) group = group.empty() ? "0" : group;
    return fmt::format("{}:{}:{}::/48", groups[0], groups[1], groups[2]);
}

// The /24 around an IPv4 client, or the /48 around an IPv6 one; else nothing.
std::string nearby_network_of(std::string_view client) {
    if (client.contains(':')) return wider_network_of(client);
    const auto bytes = split(client, ".");
    if (bytes.size() != 4) return "";
    return fmt::format("{}.{}.{}.0/24", bytes[0], bytes[1], bytes[2]);
}

std::string minutes(Duration wait) {
    // Rounded up, so that nobody is told to come back too early: 61 seconds become 2 minutes, and
    // a wait of zero still reads "a minute".
    const auto count = std::max<int64_t>(1, std::chrono::ceil<std::chrono::minutes>(wait).count());
    return count == 1 ? "a minute" : fmt::format("{} minutes", count);
}

RateLimit::Key account_count(const BrowserAccount& account) {
    return {.name = key_name(limits::wrong_passwords_at_account, "", account.account),
            .network = "",
            .most = limits::wrong_passwords_at_account.most};
}

// The name joins account and mark, so each browser counts alone; the group lets the table cap how
// many browsers one account holds.
RateLimit::Key browser_count(const BrowserAccount& account, std::string_view browser) {
    return {.name = key_name(limits::wrong_passwords_from_browser, account.account, browser),
            .network = "",
            .most = limits::wrong_passwords_from_browser.most,
            .group = account.account};
}

// `recorded` runs parallel to `keys`. A key under which the try wasn't recorded is dropped, so
// that settling doesn't touch a count that the try isn't in.
std::vector<RateLimit::Key> recorded_keys(const std::vector<RateLimit::Key>& keys, const std::vector<bool>& recorded) {
    std::vector<RateLimit::Key> kept;
    for (size_t index = 0; index < keys.size(); ++index) {
        if (recorded[index]) kept.push_back(keys[index]);
    }
    return kept;
}

}  // namespace

std::string Limits::browser_key(AppState& state) {
    // Held through reading and storing, so that two first callers can't make two different keys.
    const std::lock_guard lock(mutex_);
    if (!browser_key_.empty()) return browser_key_;
    const auto stored = get_setting(state.core_db, browser_key_setting);
    // A key that can't be read isn't replaced: browsers are known again once it can be.
    if (!stored) {
        log_failure("couldn't read the key of known browsers: {}", stored.error().message);
        // Not kept in the member, so the next call reads the database again. What is signed with
        // this token matches nothing later.
        return random_token();
    }
    browser_key_ = stored->value_or("");
    if (browser_key_.empty()) {
        browser_key_ = random_token();
        // Without it kept, browsers are known until the server stops.
        if (const auto kept = set_setting(state.core_db, browser_key_setting, browser_key_); !kept) {
            log_failure("couldn't keep the key of known browsers: {}", kept.error().message);
        }
    }
    return browser_key_;
}

RateLimit::Key client_count(const Limit& limit, const Headers& headers, std::string_view scope) {
    auto client = client_key(headers);
    auto wider = wider_network_of(client);
    // Members are initialised in order, so the name is built before `client` is moved from.
    return {.name = key_name(limit, scope, client),
            .network = std::move(client),
            .most = limit.most,
            .wider_network = std::move(wider)};
}

RateLimit::Key shared_count(const Limit& limit, std::string_view scope) {
    auto name = key_name(limit, scope, "everyone");
    // The name serves as the network too, so this count is charged to itself and not to a client's
    // share.
    return {.name = name, .network = name, .most = limit.most};
}

RateLimit::Key nearby_count(const Limit& limit, const Headers& headers, std::string_view scope) {
    auto key = client_count(limit, headers, scope);
    const auto nearby = nearby_network_of(key.network);
    key.name = key_name(limit, scope, nearby.empty() ? key.network : nearby);
    return key;
}

bool too_many_tries(AppState& state, const Limit& limit, const Headers& headers, std::string_view scope,
                    size_t weight) {
    const auto key = client_count(limit, headers, scope);
    // With a weight of 3 and one place left, the first round counts and the second refuses; what
    // was counted before stays counted.
    for (size_t counted = 0; counted < weight; ++counted) {
        if (!state.try_log.counts.allows(key)) return true;
    }
    return false;
}

Checked<> count_try(AppState& state, const Limit& limit, const Headers& headers, std::string_view scope) {
    if (too_many_tries(state, limit, headers, scope)) return error_reply(429, too_many_from_here);
    return {};
}

std::expected<CountedTry, CountedTry::Refusal> CountedTry::admit(const std::vector<Counted>& tables) {
    CountedTry admitted;
    for (size_t table = 0; table < tables.size(); ++table) {
        const auto& [limit, keys] = tables[table];
        auto admission = limit->admit(keys);
        // Wait and Refused both end here. Since the places taken in earlier tables are given back,
        // a try that waits holds none of them.
        if (admission.verdict != RateLimit::Verdict::Admitted) {
            // Undone as a success is, leaving no trace.
            admitted.succeeded();
            return std::unexpected(Refusal{.table = table, .admission = std::move(admission)});
        }
        admitted.counted_.push_back({.table = limit, .keys = recorded_keys(keys, admission.recorded)});
    }
    return admitted;
}

Task<std::expected<CountedTry, CountedTry::Refusal>> CountedTry::begin_counting(AppState& state,
                                                                                std::vector<Counted> tables) {
    constexpr auto longest_wait = std::chrono::seconds(5);
    constexpr auto look_again_after = std::chrono::milliseconds(20);

    const auto given_up_at = Clock::now() + longest_wait;
    // Each round starts afresh from the same keys, at most about 250 times in the five seconds. A
    // Refused verdict, the deadline or a stopping server ends the loop with the latest refusal.
    while (true) {
        auto admitted = admit(tables);
        if (admitted) co_return admitted;
        const bool may_wait =
            admitted.error().admission.verdict == RateLimit::Verdict::Wait && Clock::now() < given_up_at;
        if (!may_wait || co_await sleep_for(look_again_after, state.stopping.get_token()) == Woken::Stopped) {
            co_return admitted;
        }
    }
}

Task<Checked<CountedTry>> CountedTry::begin(AppState& state, std::vector<RateLimit::Key> keys) {
    auto counted = co_await begin_counting(state, {{.table = &state.try_log.failures, .keys = std::move(keys)}});
    if (!counted) co_return error_reply(429, too_many_from_here);
    co_return std::move(*counted);
}

Task<Checked<CountedTry>> begin_password_try(AppState& state, const Headers& headers, const PasswordAim& aim) {
    using namespace limits;
    auto& tables = state.try_log;
    const auto browser =
        aim.account ? known_browser(state, headers, aim.account->account, aim.carried_mark) : std::nullopt;
    if (browser) {
        // Apart from every other, so that the browser's owner gets in while strangers are refused.
        auto from_browser = co_await CountedTry::begin_counting(
            state, {{.table = &tables.accounts, .keys = {browser_count(*aim.account, *browser)}}});
        if (!from_browser) co_return error_reply(429, too_many_from_here);
        // An admitted try whose key wasn't recorded would leave a wrong password uncounted, so it
        // isn't accepted as it is.
        if (!from_browser->counts_nothing()) co_return std::move(*from_browser);
        // The account holds as many known browsers as it may; this one counts as a new one.
    }

    // A name that is no account has no count of its own: only the client's count for it, and at all names, hold.
    std::vector<CountedTry::Counted> counted;
    // The account's table has to come first: the refusal below is recognised by table index 0.
    if (aim.account) counted.push_back({.table = &tables.accounts, .keys = {account_count(*aim.account)}});
    counted.push_back({.table = &tables.failures,
                       .keys = {client_count(wrong_passwords_here, headers, aim.realm + " " + aim.typed),
                                client_count(wrong_passwords_from_client, headers, aim.realm)}});
    auto admitted = co_await CountedTry::begin_counting(state, std::move(counted));
    if (admitted) co_return std::move(*admitted);
    const auto& refusal = admitted.error();
    // Without an account, index 0 is the client's table, hence the first test. After a Wait
    // verdict only unfinished tries were in the way, so the general answer is given instead of a
    // waiting time.
    if (aim.account && refusal.table == 0 && refusal.admission.verdict == RateLimit::Verdict::Refused) {
        const auto wait = tables.accounts.time_until_free(account_count(*aim.account));
        co_return error_reply(429, fmt::format("This account has had too many wrong passwords; try again in {}, or "
                                               "from a browser that has signed in to it before.",
                                               minutes(wait)));
    }
    co_return error_reply(429, too_many_from_here);
}

// Leaves the source empty, so that its destructor doesn't settle the same try a second time.
CountedTry::CountedTry(CountedTry&& other) noexcept : counted_(std::exchange(other.counted_, {})) {}

// A try abandoned by an early return or an exception thus counts as wrong.
CountedTry::~CountedTry() {
    settle(RateLimit::Outcome::Failed);
}

void CountedTry::succeeded() {
    settle(RateLimit::Outcome::Succeeded);
}

void CountedTry::failed() {
    settle(RateLimit::Outcome::Failed);
}

bool CountedTry::counts_nothing() const {
    return std::ranges::all_of(counted_, [](const Counted& counted) { return counted.keys.empty(); });
}

void CountedTry::settle(RateLimit::Outcome outcome) {
    // Emptying the list first makes the first outcome final: after `succeeded`, the destructor's
    // Failed finds no keys left.
    for (const auto& [table, keys] : std::exchange(counted_, {})) table->settle(keys, outcome);
}

}  // namespace quenro
