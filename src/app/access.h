#pragma once

// Sessions, and the checks with which a handler begins. Each check gives the caller's account, or 401 or 403; or, when
// what it must read can't be read, 503 for a database that stayed busy and 500 for any other failure.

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

// Whether, without sign-in, a request acts as the admin: a program of this computer sent it
// (`comes_from_this_computer`), it names this computer itself (a loopback address, "localhost", the listen address) in
// its `host` and any `x-forwarded-host`, and no page of another origin made it. A device of the network may write any
// `host`; and a page elsewhere may have had its own name made to point here, or call here from its own, and this
// computer's browser would then bring its requests.
bool is_asked_at_this_computer(const Settings& settings, const Headers& headers);

// Without sign-in, what a request that isn't asked at this computer is told, with the reason.
std::unexpected<ErrorReply> refusal_elsewhere_than_this_computer(const Settings& settings, const Headers& headers);
// The sentence for a sign-in there: that there is none, and where the editor opens instead, in the words for one who
// asks from this computer, at another of its names, or from elsewhere.
std::string no_sign_in_here(const Settings& settings, const Headers& headers);
// Without sign-in, a server that listens on one network address alone, and not on loopback, takes no request as its
// owner's: the sentence that says so and what to do; nothing for any other server.
std::optional<std::string> nobody_can_edit(const Settings& settings);

std::optional<std::string_view> session_cookie(const Headers& headers);
// Nothing when the request is signed out; a failure when its session couldn't be read, which is no sign-out.
DbResult<std::optional<User>> current_user(AppState& state, const Headers& headers);

Checked<User> require_user(AppState& state, const Headers& headers);
Checked<User> require_admin(AppState& state, const Headers& headers);
// Only the project's owner passes; the admin has no override.
Checked<User> require_site_editor(AppState& state, const Headers& headers, std::string_view site);

// Adds the cookie of a stored session to a response.
Response with_session_cookie(Response response, const Headers& request_headers, std::string_view token);
// That cookie and {"ok", "user", "admin"}.
Response signed_in_reply(const Headers& request_headers, std::string_view token, const User& user);

// Stores a new session for an account that was just made or linked, and answers as a sign-in does: its password was
// just proven, so the browser becomes known to it.
Reply start_session(AppState& state, const Headers& headers, const User& user);

}  // namespace quenro
