// The memory that each table of tries holds once a flood of a million new keys from 1,000 networks has filled it, and
// the table of accounts once a million wrong passwords have come at 100,000 accounts; how long each try took.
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
constexpr int accounts = 100'000;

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
        fail(table, {client_count(limits::wrong_passwords_here, headers, "designer " + typed),
                     client_count(limits::wrong_passwords_from_client, headers, "designer")});
    });
    // Ten wrong passwords at each of 100,000 accounts, each from a network of its own.
    measure("accounts", limits.accounts, [](RateLimit& table, int n) {
        const auto account = fmt::format("designer {}", n % accounts);
        fail(table, {{.name = "password-account " + account, .network = "", .most = 100}});
    });
}
