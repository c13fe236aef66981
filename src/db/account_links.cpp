/*
 * Takes a sign-up or a password reset from a token to an account. Each starts as a row with an
 * expiry time under the token's SHA-256 digest, and later calls hash the token again to find it.
 * The two lookups change nothing, so a link can be opened more than once; the call that completes
 * the step deletes the row in the transaction that makes the change.
 */
#include "db/account_links.h"

#include "base/clock.h"
#include "base/crypto.h"

namespace quenro {
namespace {

constexpr int64_t seconds_per_hour = 3600;

}  // namespace

DbResult<> add_pending_signup(CoreDb& db, std::string_view token, const Signup& signup) {
    return db.transaction([&]() -> DbResult<> {
        const auto now = now_secs();
        TRY(db.execute("DELETE FROM pending WHERE expires < ?1 OR name = ?2", {now, signup.name}));
        return db.execute("INSERT INTO pending(token, name, email, expires) VALUES (?1, ?2, ?3, ?4)",
                          {sha256_hex(token), signup.name, signup.email, now + seconds_per_day});
    });
}

DbResult<std::optional<Signup>> pending_signup(CoreDb& db, std::string_view token) {
    const auto row = TRY(db.select_row("SELECT name, email FROM pending WHERE token = ?1 AND expires > ?2",
                                       {sha256_hex(token), now_secs()}));
    if (row.is_null()) return std::nullopt;
    return Signup{.name = row["name"].string_or(), .email = row["email"].string_or()};
}

// Expects the sign-up that pending_signup gave for this token, as it doesn't check the expiry
// itself.
DbResult<int64_t> finish_activation(CoreDb& db, std::string_view token, const Signup& signup, std::string_view hash) {
    return db.transaction([&]() -> DbResult<int64_t> {
        TRY(db.execute("DELETE FROM pending WHERE token = ?1", {sha256_hex(token)}));
        return create_designer(db, signup, hash);
    });
}

DbResult<> add_password_reset(CoreDb& db, std::string_view token, int64_t user_id) {
    return db.transaction([&]() -> DbResult<> {
        const auto now = now_secs();
        TRY(db.execute("DELETE FROM resets WHERE expires < ?1", {now}));
        // At now = 1000 this gives 1000 + 1 * 3600 = 4600: the token is found through second 4599,
        // and the sweep takes the row from 4601 on.
        return db.execute("INSERT INTO resets(token, user_id, expires) VALUES (?1, ?2, ?3)",
                          {sha256_hex(token), user_id, now + reset_link_hours * seconds_per_hour});
    });
}

DbResult<std::optional<User>> user_by_reset(CoreDb& db, std::string_view token) {
    const auto row = TRY(
        db.select_row("SELECT user_id FROM resets WHERE token = ?1 AND expires > ?2", {sha256_hex(token), now_secs()}));
    if (row.is_null()) return std::nullopt;
    const auto account = TRY(user_by_id(db, row["user_id"].i64_or()));
    // A row whose account can't be found counts as no token at all.
    return account ? std::optional(account->user) : std::nullopt;
}

DbResult<std::optional<User>> reset_password_sign_in(CoreDb& db, const PasswordReset& reset) {
    return db.transaction([&]() -> DbResult<std::optional<User>> {
        auto user = TRY(user_by_reset(db, reset.token));
        if (!user) return std::nullopt;

        // Comes before insert_session, as it would otherwise end the new session with the old
        // ones.
        TRY(set_password_end_sessions(db, user->id, reset.hash));
        TRY(db.execute("DELETE FROM resets WHERE user_id = ?1", {user->id}));
        TRY(insert_session(db, reset.session_token, user->id));
        return user;
    });
}

}  // namespace quenro
