/*
 * Looks up and changes accounts, their sessions and the marks on accounts whose removal has begun.
 * A sign-in gets `Credentials` from a lookup, has the password checked elsewhere and hands the
 * same `Credentials` back to `replace_password` or `insert_session_for`, which compare the hash
 * once more as they write. Session tokens are digested before they reach a statement, so storing,
 * finding and deleting one must use the same digest. The marks in `removals` also decide which
 * admins still count.
 */
#include "db/users.h"

#include "base/clock.h"
#include "base/crypto.h"

namespace quenro {
namespace {

User read_user(const json::Value& row) {
    // Values are found by column name, so a query that feeds this has to select `id`, `name` and
    // `admin`.
    return {.id = row["id"].i64_or(), .name = row["name"].string_or(), .admin = row["admin"].i64_or() != 0};
}

std::optional<Credentials> credentials_if_any(const json::Value& row) {
    // A query without a match gives a null row. That is no failure, so the caller gets a success
    // that holds nothing.
    if (row.is_null()) return std::nullopt;
    return Credentials{.user = read_user(row), .hash = row["hash"].string_or()};
}

}  // namespace

DbResult<std::optional<Credentials>> user_by_name(CoreDb& db, std::string_view name) {
    return credentials_if_any(
        TRY(db.select_row("SELECT id, name, admin, hash FROM users WHERE name = ?1 COLLATE NOCASE", {name})));
}

DbResult<std::optional<Credentials>> user_by_id(CoreDb& db, int64_t id) {
    return credentials_if_any(TRY(db.select_row("SELECT id, name, admin, hash FROM users WHERE id = ?1", {id})));
}

DbResult<std::optional<User>> user_with_email(CoreDb& db, std::string_view name_or_email) {
    // One account's name may equal another's address, and then the smaller id wins. A NULL address
    // fails the `!=` test just as an empty one does, so neither kind of account is found, even by
    // name.
    const auto row = TRY(db.select_row(
        "SELECT id, name, admin FROM users WHERE (name = ?1 OR LOWER(email) = ?1) AND email != '' ORDER BY id",
        {name_or_email}));
    if (row.is_null()) return std::nullopt;
    return read_user(row);
}

DbResult<bool> is_email_in_use(CoreDb& db, std::string_view email) {
    return !TRY(db.select_row("SELECT 1 FROM users WHERE LOWER(email) = LOWER(?1)", {email})).is_null();
}

DbResult<std::string> user_email(CoreDb& db, int64_t id) {
    return TRY(db.select_row("SELECT email FROM users WHERE id = ?1", {id}))["email"].string_or();
}

DbResult<std::optional<std::string>> account_name(CoreDb& db, int64_t id) {
    return db.select_text("SELECT name FROM users WHERE id = ?1", {id});
}

std::vector<User> all_users(CoreDb& db) {
    std::vector<User> users;
    for (const auto& row : query_rows(db, "SELECT id, name, admin FROM users ORDER BY id")) {
        users.push_back(read_user(row));
    }
    return users;
}

DbResult<json::Array> account_rows(CoreDb& db) {
    // The count is a subquery so that an account without sites stays in the list with 0 projects;
    // a plain join would drop it.
    return db.select(R"(
        SELECT u.id, u.name, COALESCE(u.email, '') AS email, u.admin, u.created,
               (SELECT COUNT(*) FROM sites s WHERE s.user_id = u.id) AS projects
        FROM users u ORDER BY u.id)");
}

DbResult<bool> has_other_admin(CoreDb& db, int64_t id) {
    return !TRY(db.select_row(R"(
        SELECT 1 FROM users WHERE admin = 1 AND id != ?1 AND id NOT IN (SELECT user_id FROM removals))",
                              {id}))
                .is_null();
}

// With admins 1 and 2, marking 1 succeeds because 2 remains. Marking 2 after that finds only 1,
// who is already in `removals` and no longer counts, so it gives false and writes nothing. Other
// users skip the check.
DbResult<bool> mark_for_removal(CoreDb& db, const User& user, bool keep) {
    return db.transaction([&]() -> DbResult<bool> {
        // Two admins may be removing each other at this moment.
        if (user.admin && !TRY(has_other_admin(db, user.id))) return false;
        TRY(db.execute("INSERT OR REPLACE INTO removals(user_id, keep) VALUES (?1, ?2)", {user.id, keep}));
        return true;
    });
}

DbResult<> unmark_for_removal(CoreDb& db, int64_t id) {
    return db.execute("DELETE FROM removals WHERE user_id = ?1", {id});
}

DbResult<std::vector<Removal>> marked_for_removal(CoreDb& db) {
    std::vector<Removal> removals;
    // The join passes over a mark whose account is gone.
    for (const auto& row : TRY(db.select(
             "SELECT u.id, u.name, u.admin, r.keep FROM removals r JOIN users u ON u.id = r.user_id ORDER BY u.id"))) {
        removals.push_back({.user = read_user(row), .keep = row["keep"].as_i64().value_or(0) != 0});
    }
    return removals;
}

DbResult<bool> has_users(CoreDb& db) {
    return !TRY(db.select("SELECT 1 FROM users LIMIT 1")).empty();
}

DbResult<std::optional<std::string>> first_account_name(CoreDb& db) {
    return db.select_text("SELECT name FROM users ORDER BY id LIMIT 1");
}

DbResult<json::Value> exported_user_row(CoreDb& db, int64_t id) {
    return db.select_row("SELECT id, name, hash, email FROM users WHERE id = ?1", {id});
}

// The row from `exported_user_row` has neither `created` nor `admin`: the first becomes the time
// of arrival here, and the second is whatever the caller put in `account.user`.
DbResult<> insert_user_with_id(CoreDb& db, const Credentials& account, std::optional<std::string_view> email) {
    const auto& user = account.user;
    return db.execute("INSERT INTO users(id, name, hash, admin, created, email) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                      {user.id, user.name, account.hash, user.admin, now_secs(), email});
}

DbResult<int64_t> create_user(CoreDb& db, std::string_view name, std::string_view hash, Role role) {
    return db.insert("INSERT INTO users(name, hash, admin, created) VALUES (?1, ?2, ?3, ?4)",
                     {name, hash, role == Role::Admin, now_secs()});
}

DbResult<int64_t> create_designer(CoreDb& db, const Signup& signup, std::string_view hash) {
    // `admin` isn't named, so it takes the column's default.
    return db.insert("INSERT INTO users(name, email, hash, created) VALUES (?1, ?2, ?3, ?4)",
                     {signup.name, signup.email, hash, now_secs()});
}

DbResult<> set_password(CoreDb& db, int64_t id, std::string_view hash) {
    return db.execute("UPDATE users SET hash = ?2 WHERE id = ?1", {id, hash});
}

// Both writes share a transaction, so a new password is never committed while the sessions opened
// under the old one live on.
DbResult<> set_password_end_sessions(CoreDb& db, int64_t id, std::string_view hash) {
    return db.transaction([&]() -> DbResult<> {
        TRY(set_password(db, id, hash));
        return db.execute("DELETE FROM sessions WHERE user_id = ?1", {id});
    });
}

DbResult<bool> replace_password(CoreDb& db, const Credentials& checked, std::string_view hash) {
    // If the password was checked against hash A and a reset has stored B meanwhile, `hash = ?2`
    // matches no row, the count is 0 and the reset stands.
    return TRY(db.change("UPDATE users SET hash = ?3 WHERE id = ?1 AND hash = ?2",
                         {checked.user.id, checked.hash, hash})) > 0;
}

DbResult<bool> insert_session_for(CoreDb& db, std::string_view token, const Credentials& checked) {
    // The SELECT yields one row while the hash still matches and none otherwise, so the check and
    // the insert are a single statement that no reset can come between.
    return TRY(db.change(
               "INSERT INTO sessions(token, user_id, created) SELECT ?1, id, ?2 FROM users WHERE id = ?3 AND hash = ?4",
               {sha256_hex(token), now_secs(), checked.user.id, checked.hash})) > 0;
}

// In one transaction, so that a failure midway doesn't leave an account that has lost only some of
// its rows.
DbResult<> delete_user_rows(CoreDb& db, int64_t id) {
    return db.transaction([&]() -> DbResult<> {
        TRY(db.execute("DELETE FROM sites WHERE user_id = ?1", {id}));
        TRY(db.execute("DELETE FROM spend_user WHERE user_id = ?1", {id}));
        // The other tables follow through their foreign keys.
        return db.execute("DELETE FROM users WHERE id = ?1", {id});
    });
}

// A token is good for as long as both its row and its account exist, so deleting either ends the
// session at once.
DbResult<std::optional<User>> user_by_session(CoreDb& db, std::string_view token) {
    const auto row = TRY(db.select_row(
        "SELECT u.id, u.name, u.admin FROM sessions s JOIN users u ON u.id = s.user_id WHERE s.token = ?1",
        {sha256_hex(token)}));
    if (row.is_null()) return std::nullopt;
    return read_user(row);
}

// This compares no hash; a sign-in that has just checked a password needs `insert_session_for`
// instead.
DbResult<> insert_session(CoreDb& db, std::string_view token, int64_t user_id) {
    return db.execute("INSERT INTO sessions(token, user_id, created) VALUES (?1, ?2, ?3)",
                      {sha256_hex(token), user_id, now_secs()});
}

DbResult<> delete_session(CoreDb& db, std::string_view token) {
    return db.execute("DELETE FROM sessions WHERE token = ?1", {sha256_hex(token)});
}

}  // namespace quenro
