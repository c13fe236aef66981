#pragma once

// Every limit on what strangers may try, in one place.
//
// A client is the network that one home, office or phone is given: one IPv4 address, or an IPv6 /64 (`client_key`).
// Each limit counts the tries of one client within the hour, for one scope where it has one (a site, an account).
// Cheap tries (posts, orders, joins, mails) and failures (wrong passwords and codes) are kept in two tables apart, so
// that no flood of one can crowd out the other. Each is bounded: a client, and the /48 around an IPv6 client, may hold
// only their shares of it, and a full table or share makes room for a newcomer from its keys furthest from their
// limits, never from a lock. A newcomer that finds no room even so goes uncounted there, so that no crowd's locks shut
// out anyone else.
//
// Only failures count against a password: for the client, and for the account that it was aimed at, so that
// colleagues behind one address sign in whatever one of them mistypes. The account's own count lives in a third
// table, which holds keys only of accounts that exist, so that no stranger can make it forget them. A browser that
// signed in to the account before counts by itself there instead, so that an account under attack still lets it in.

#include <chrono>
#include <cstddef>
#include <expected>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/known_browsers.h"
#include "app/rate_limit.h"
#include "app/reply.h"
#include "base/task.h"
#include "net/request.h"

namespace quenro {

struct AppState;

struct Limit {
    std::string_view kind;
    // Tries within the hour.
    size_t most;
};

namespace limits {

inline constexpr auto window = std::chrono::hours(1);

// Cheap tries: each counts, whatever comes of it. Enough for thirty colleagues behind one address, well short of what
// a script sends.
inline constexpr Limit designer_sign_ups{.kind = "signup", .most = 5};
inline constexpr Limit reset_mails{.kind = "forgot", .most = 5};
inline constexpr Limit shop_sign_ups{.kind = "shop-join", .most = 60};
inline constexpr Limit shop_reset_mails{.kind = "shop-forgot", .most = 20};
// Each order holds stock until it is paid or cancelled, and mails the owner and whoever the buyer names.
inline constexpr Limit orders{.kind = "order", .most = 60};
inline constexpr Limit chat_visitors{.kind = "chat", .most = 100};
// Posts to a site's forms, whatever their names. A long post counts as several.
inline constexpr Limit form_posts{.kind = "form", .most = 100};

// Failures. A password is counted for the account it names from this client, for this client at every account of
// its kind, and for the account from everywhere: the last, as the usual verification standards ask, stops a guesser
// who comes from many networks.
inline constexpr Limit wrong_passwords_here{.kind = "password", .most = 20};
inline constexpr Limit wrong_passwords_from_client{.kind = "password-client", .most = 100};
inline constexpr Limit wrong_passwords_at_account{.kind = "password-account", .most = 100};
// A browser that signed in before counts by itself instead, from wherever it comes. An account holds the counts of
// this many such browsers; one more is counted as a new browser.
inline constexpr Limit wrong_passwords_from_browser{.kind = "password-browser", .most = 20};
inline constexpr size_t known_browsers_per_account = 50;
inline constexpr Limit wrong_invitation_codes{.kind = "invitation", .most = 20};
// The wider network around a client (the /48 of an IPv6 /64, the /24 of an IPv4 address) that one hosting customer
// may hold whole, as few clients would together.
inline constexpr Limit wrong_invitation_codes_nearby{.kind = "invitation-nearby", .most = 60};
// Six digits are few, and a device on the network may make up its address. Besides each device's wrong codes, those
// of all of them together are counted: at this rate, a year of guessing has about one chance in five.
inline constexpr Limit wrong_setup_codes_here{.kind = "setup", .most = 20};
inline constexpr Limit wrong_setup_codes_on_network{.kind = "setup-network", .most = 24};
// A copy's sign-ins at its cloud, well below the number of wrong passwords after which the cloud refuses the copy's
// address, so that the cloud never locks it out.
inline constexpr Limit cloud_sign_ins{.kind = "cloud-sign-in", .most = 10};

}  // namespace limits

// The tables, and the key that signs the cookies of known browsers.
class Limits {
public:
    RateLimit counts{limits::window, {.most_keys = 100'000, .most_keys_per_network = 1'000}};
    RateLimit failures{limits::window, {.most_keys = 100'000, .most_keys_per_network = 1'000}};
    // Keys only of accounts that exist: each one's wrong passwords, and those of the browsers known to it, each
    // account's browsers a group of their own. The accounts bound it, so it charges no client and forgets no
    // account's count before its tries have left the window; only an account's own browsers make room among
    // themselves.
    RateLimit accounts{limits::window,
                       {.most_keys = std::numeric_limits<size_t>::max(),
                        .most_keys_per_network = std::numeric_limits<size_t>::max(),
                        .most_keys_per_wider_network = std::numeric_limits<size_t>::max(),
                        .most_keys_per_group = limits::known_browsers_per_account}};

    // Made once and kept in the core database, so that a browser stays known across restarts.
    std::string browser_key(AppState& state);

private:
    std::mutex mutex_;
    std::string browser_key_;
};

// The key of a limit for this client, in a scope such as a site.
RateLimit::Key client_count(const Limit& limit, const Headers& headers, std::string_view scope = {});
// The key of a limit for everyone together, in a scope.
RateLimit::Key shared_count(const Limit& limit, std::string_view scope = {});
// The key of a limit for the wider network around this client, charged to the client.
RateLimit::Key nearby_count(const Limit& limit, const Headers& headers, std::string_view scope = {});

// Counts a cheap try of this client, `weight` times, unless the limit is reached.
bool too_many_tries(AppState& state, const Limit& limit, const Headers& headers, std::string_view scope = {},
                    size_t weight = 1);
// The same, answering 429.
Checked<> count_try(AppState& state, const Limit& limit, const Headers& headers, std::string_view scope = {});

// The account that a password is typed for.
struct PasswordAim {
    // The kind of account and where it is: "designer", "shop cafe", "staff cafe".
    std::string realm;
    // The account as it was typed, folded.
    std::string typed;
    // The account of that name, if there is one.
    std::optional<BrowserAccount> account;
    // The mark of a known browser as its page sent it, for a page that the cookie doesn't reach.
    std::string carried_mark{};
};

// A try of which only failures count, such as signing in. Admitted unless one of its keys has failed its most within
// the hour; tries still being checked hold their places meanwhile, so that guesses sent at once can't all get through,
// and a try that finds only those in its way waits for them, for a few seconds at most. It counts as a failure unless
// `succeeded` is called before it ends; `failed` says so at once.
class CountedTry {
public:
    // Counts in the table of failures.
    static Task<Checked<CountedTry>> begin(AppState& state, std::vector<RateLimit::Key> keys);
    CountedTry(CountedTry&& other) noexcept;
    CountedTry& operator=(CountedTry&&) = delete;
    ~CountedTry();

    void succeeded();
    void failed();

private:
    friend Task<Checked<CountedTry>> begin_password_try(AppState& state, const Headers& headers,
                                                        const PasswordAim& aim);
    // The keys that count a try in one table.
    struct Counted {
        RateLimit* table;
        std::vector<RateLimit::Key> keys;
    };
    // Which of the tables refused, and how.
    struct Refusal {
        size_t table;
        RateLimit::Admission admission;
    };
    // Admitted in every table, or in none.
    static Task<std::expected<CountedTry, Refusal>> begin_counting(AppState& state, std::vector<Counted> tables);
    static std::expected<CountedTry, Refusal> admit(const std::vector<Counted>& tables);

    CountedTry() = default;
    bool counts_nothing() const;
    void settle(RateLimit::Outcome outcome);

    // Only the keys that recorded the try.
    std::vector<Counted> counted_;
};
// Counts a password. A browser that isn't known to the account is told, when it is the account that is under attack,
// how long to wait.
Task<Checked<CountedTry>> begin_password_try(AppState& state, const Headers& headers, const PasswordAim& aim);

}  // namespace quenro
