#pragma once

// The core's `pending` and `resets`: the links that activate an account or set a new password.
// Tokens arrive as the link holds them, and only their digests are stored. Adding one sweeps the expired ones.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/db.h"
#include "db/users.h"

namespace quenro {

inline constexpr int64_t reset_link_hours = 1;

// Good for a day. It replaces an earlier sign-up for the same name.
DbResult<> add_pending_signup(CoreDb& db, std::string_view token, const Signup& signup);
DbResult<std::optional<Signup>> pending_signup(CoreDb& db, std::string_view token);
// Makes the account and uses up the token. Gives the account's id; a taken name is a unique violation.
DbResult<int64_t> finish_activation(CoreDb& db, std::string_view token, const Signup& signup, std::string_view hash);

DbResult<> add_password_reset(CoreDb& db, std::string_view token, int64_t user_id);
DbResult<std::optional<User>> user_by_reset(CoreDb& db, std::string_view token);

struct PasswordReset {
    std::string_view token;
    std::string_view hash;
    std::string_view session_token;
};

// Sets the password, ends the account's sessions and reset links, and stores the new session.
// Gives the account, or nothing when the token is no longer good.
DbResult<std::optional<User>> reset_password_sign_in(CoreDb& db, const PasswordReset& reset);

}  // namespace quenro
