#pragma once

// A browser that has signed in to an account keeps a long-lived cookie that says so, signed with a key of the
// server's. It grants nothing but the right to try that account's password while strangers are kept from it: a guesser
// can neither make one up nor take one from another account.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/request.h"
#include "net/response.h"

namespace quenro {

struct AppState;

// An account, as the cookie names it ("designer 12", "shop cafe 7", "staff cafe 3"), and the path under which its
// sign-in is sent.
struct BrowserAccount {
    std::string account;
    std::string path;
};

BrowserAccount designer_browser(int64_t user_id);
BrowserAccount shop_browser(std::string_view site, int64_t customer_id);
BrowserAccount staff_browser(std::string_view site, int64_t staff_id);

// What tells this browser apart, when it carries our cookie for that account.
std::optional<std::string> known_browser(AppState& state, const Headers& headers, std::string_view account);

// Adds that cookie to the answer of a sign-in that succeeded.
void remember_browser(AppState& state, Response& response, const Headers& request_headers,
                      const BrowserAccount& browser);

}  // namespace quenro
