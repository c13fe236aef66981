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

// What tells this browser apart, when it carries our cookie for that account, or when its page sends the mark that it
// keeps (`carried`): a page on another origin than ours, such as a shop on a domain of its own, never gets the cookie
// back.
std::optional<std::string> known_browser(AppState& state, const Headers& headers, std::string_view account,
                                         std::string_view carried = {});

// Adds that cookie to the answer of a sign-in that succeeded, with the same mark as before where there was one.
void remember_browser(AppState& state, Response& response, const Headers& request_headers,
                      const BrowserAccount& browser, std::string_view carried = {});
// The same, and gives the mark to the page as `mark`, a member of the answer's JSON object, for it to keep.
void remember_browser_on_page(AppState& state, Response& response, const Headers& request_headers,
                              const BrowserAccount& browser, std::string_view carried);

}  // namespace quenro
