/*
 * Builds the requests and takes apart the answers that the account tests share: a login, the
 * session out of a cookie, the token out of a link, and an account whose email goes straight into
 * the core database. The two helpers that look for something throw where it is missing, so a test
 * stops there and not at a later step that is harder to explain.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "base/text.h"
#include "support/results.h"
#include "support/test_server.h"

namespace quenro {

inline constexpr std::string_view new_password = "a new password";
inline const std::string too_short = "A password of 8 characters or more, please.";
inline const std::string not_saved = "couldn't save: broken";

inline TestRequest login(std::string_view name, std::string_view password = TestServer::password) {
    return post("/api/login", json::Object{{"name", name}, {"password", password}});
}

// The browser that was given this answer's cookie.
inline Account browser_of(const TestResponse& response) {
    const auto cookie = response.header("set-cookie");
    // Of `quenro=abc; Path=/` this leaves `abc`; a cookie of another name gives no token.
    const auto token = strip_prefix(before_any(cookie, ";"), "quenro=");
    if (!token) throw std::runtime_error("no session came with " + response.body);
    return {.token = std::string(*token)};
}

// The token of the link in `text` that begins with `start`.
inline std::string token_after(std::string_view start, std::string_view text) {
    const auto parts = split_first(text, start);
    if (!parts) throw std::runtime_error(std::string(start) + " isn't in " + std::string(text));
    // A mail's text can go on after the link, so the token ends with its line.
    return std::string(before_any(parts->after, "\n"));
}

inline Account account_with_email(TestServer& server, std::string_view name, std::string_view email) {
    auto account = server.account(name);
    must(server.core_db()->execute("UPDATE users SET email = ?2 WHERE id = ?1", {account.id, email}));
    return account;
}

}  // namespace quenro
