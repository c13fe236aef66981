#pragma once

// Sessions, and the checks with which a handler begins. Each check gives the caller's account, or 401 or 403.

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/app_state.h"
#include "app/reply.h"
#include "db/users.h"
#include "net/headers.h"

namespace quenro {

// The first account of a server, and the one that requests act as while accounts are off.
inline constexpr std::string_view admin_name = "admin";

// Whether the request names this computer itself (a loopback address, "localhost", the listen address) in its `host`
// and any `x-forwarded-host`. Without sign-in only such requests act as the admin: a page elsewhere may have had its
// own name made to point here, and this computer's browser would then bring its requests.
bool is_asked_at_this_computer(const Settings& settings, const Headers& headers);

std::optional<std::string_view> session_cookie(const Headers& headers);
std::optional<User> current_user(AppState& state, const Headers& headers);

Checked<User> require_user(AppState& state, const Headers& headers);
Checked<User> require_admin(AppState& state, const Headers& headers);
// Only the project's owner passes; the admin has no override.
Checked<User> require_site_editor(AppState& state, const Headers& headers, std::string_view site);

// Adds the cookie of a stored session to a response.
Response with_session_cookie(Response response, const Headers& request_headers, std::string_view token);
// That cookie and {"ok", "user", "admin"}.
Response signed_in_reply(const Headers& request_headers, std::string_view token, const User& user);

// Stores a new session for an account that was just made or linked, and answers as a sign-in does.
Reply start_session(AppState& state, const Headers& headers, const User& user);

}  // namespace quenro
