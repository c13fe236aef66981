#pragma once

// Argon2 for handlers: it runs on the hashing pool while the handler waits without a thread.

#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/reply.h"
#include "base/task.h"
#include "json/value.h"

namespace quenro {

Task<std::string> make_password_hash(AppState& state, std::string_view password);
Task<bool> check_password(AppState& state, std::string_view password, const std::string& stored_hash);
// The same for a name that has no account, against a hash that no password was given, so that its refusal takes as
// long as a wrong password's and tells nothing. That hash is made at the first call, and start-up stays quick.
Task<bool> check_password_of_nobody(AppState& state, std::string_view password);

// The body's `password` as a shop customer's or staff member's new one, or 400 when it is too short.
Checked<std::string> new_site_password(const json::Value& body);

// The second that passes before a wrong password or token is answered. Hanging up doesn't shorten it.
Task<> pause_after_wrong_guess(AppState& state);

}  // namespace quenro
