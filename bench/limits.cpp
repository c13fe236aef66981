// The memory that each table of tries holds once a flood of a million new keys from 1,000 networks has filled it,
// and how long each newcomer took meanwhile.
//
//     limits_bench    prints one line for each table: its name, its keys, the bytes they hold, nanoseconds a newcomer

#include "app/limits.h"

#include <chrono>
#include <functional>
#include <string>

#include <fmt/core.h>
#include <malloc.h>

namespace {

using namespace quenro;

constexpr int flood_keys = 1'000'000;
constexpr int networks = 1'000;

// The n-th newcomer comes from a /64 of its own within one of the networks' /48s.
Headers newcomer(int n) {
    Headers headers;
    headers.set("x-forwarded-for", fmt::format("2001:db8:{:x}:{:x}::1", n % networks, n / networks));
    return headers;
}

size_t bytes_in_use() {
    return mallinfo2().uordblks;
}

void measure(std::string_view name, RateLimit& table, const std::function<void(RateLimit&, int)>& add) {
    const auto before = bytes_in_use();
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < flood_keys; ++n) add(table, n);
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    fmt::print("{} {} {} {:.0f}\n", name, table.key_count(), bytes_in_use() - before, took.count() / flood_keys);
}

// A try of which only failures count, as a wrong password is.
void fail(RateLimit& table, const std::vector<RateLimit::Key>& keys) {
    if (table.admit(keys).verdict == RateLimit::Verdict::Admitted) table.settle(keys, RateLimit::Outcome::Failed);
}

}  // namespace

int main() {
    Limits limits;
    // Blank posts to a form, each a new key of its client and site.
    measure("counts", limits.counts, [](RateLimit& table, int n) {
        static_cast<void>(table.allows(client_count(limits::form_posts, newcomer(n), "wall")));
    });
    // Wrong passwords at made-up names, as a sign-in counts them.
    measure("failures", limits.failures, [](RateLimit& table, int n) {
        const auto headers = newcomer(n);
        const auto typed = fmt::format("made-up-{}", n);
        auto at_account = client_count(limits::wrong_passwords_at_account, headers, "designer");
        at_account.name = fmt::format("password-account designer {}", typed);
        fail(table, {at_account, client_count(limits::wrong_passwords_here, headers, "designer " + typed),
                     client_count(limits::wrong_passwords_from_client, headers, "designer")});
    });
    // One wrong password with each mark of a stranger's own accounts.
    measure("known-browsers", limits.known_browsers, [](RateLimit& table, int n) {
        auto key = client_count(limits::wrong_passwords_from_browser, newcomer(n), "designer");
        key.name = fmt::format("password-browser designer {:032x}", n);
        key.group = fmt::format("designer {} {}", n / 3, key.network);
        fail(table, {key});
    });
}
