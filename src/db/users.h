#pragma once

// The core's `users` and `sessions`. Passwords arrive hashed, since hashing belongs on a pool of its own.
// Tokens arrive as the browser holds them, and only their digests are stored.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db.h"

namespace quenro {

struct User {
    int64_t id = 0;
    std::string name;
    bool admin = false;
};

struct Credentials {
    User user;
    std::string hash;
};

// What someone gives to ask for an account.
struct Signup {
    std::string name;
    std::string email;
};

enum class Role { Designer, Admin };

// Without regard to ASCII letter case.
DbResult<std::optional<Credentials>> user_by_name(CoreDb& db, std::string_view name);
DbResult<std::optional<Credentials>> user_by_id(CoreDb& db, int64_t id);
// The account that has this name or address, both in lower case, provided that it has an address.
DbResult<std::optional<User>> user_with_email(CoreDb& db, std::string_view name_or_email);
// Without regard to ASCII letter case.
DbResult<bool> is_email_in_use(CoreDb& db, std::string_view email);
// Empty when the account has none.
DbResult<std::string> user_email(CoreDb& db, int64_t id);
// None where there is no such account.
DbResult<std::optional<std::string>> account_name(CoreDb& db, int64_t id);
// Oldest first. A failure counts as no accounts: for the start's upkeep, which the next start does again.
std::vector<User> all_users(CoreDb& db);
// For the admin's list: `id`, `name`, `email`, `admin` (0 or 1), `created` and the number of `projects`.
DbResult<json::Array> account_rows(CoreDb& db);
// An admin other than `id` whose account isn't being removed.
DbResult<bool> has_other_admin(CoreDb& db, int64_t id);
// A failure is told apart, since a server without accounts lets a stranger become its admin.
DbResult<bool> has_users(CoreDb& db);
// Of the account with the smallest id.
DbResult<std::optional<std::string>> first_account_name(CoreDb& db);

// An account whose removal has begun, and whether its folder is to be kept.
struct Removal {
    User user;
    bool keep = false;
};
// Marks the account for removal, unless it is the last admin left: then it gives false.
DbResult<bool> mark_for_removal(CoreDb& db, const User& user, bool keep);
DbResult<> unmark_for_removal(CoreDb& db, int64_t id);
// The accounts marked for removal, oldest first. Their rows take the mark with them.
DbResult<std::vector<Removal>> marked_for_removal(CoreDb& db);

// An account as it goes to another server: `id`, `name`, `hash` and `email`. Null when there is none.
DbResult<json::Value> exported_user_row(CoreDb& db, int64_t id);
// Makes an account that came from another server, with the id and hash that it has there.
DbResult<> insert_user_with_id(CoreDb& db, const Credentials& account, std::optional<std::string_view> email);

// Gives the new account's id. A taken name is a unique violation.
DbResult<int64_t> create_user(CoreDb& db, std::string_view name, std::string_view hash, Role role);
// The same for a designer with an address.
DbResult<int64_t> create_designer(CoreDb& db, const Signup& signup, std::string_view hash);
// The account's sessions stay.
DbResult<> set_password(CoreDb& db, int64_t id, std::string_view hash);
DbResult<> set_password_end_sessions(CoreDb& db, int64_t id, std::string_view hash);
// Checking a password takes long enough for it to be reset meanwhile, which must shut out whoever knew the old one.
// So these two write only while the account still has the password that was `checked`, and tell whether it had.
DbResult<bool> replace_password(CoreDb& db, const Credentials& checked, std::string_view hash);
DbResult<bool> insert_session_for(CoreDb& db, std::string_view token, const Credentials& checked);
// The account and every row of the core that refers to it.
DbResult<> delete_user_rows(CoreDb& db, int64_t id);

DbResult<std::optional<User>> user_by_session(CoreDb& db, std::string_view token);
DbResult<> insert_session(CoreDb& db, std::string_view token, int64_t user_id);
DbResult<> delete_session(CoreDb& db, std::string_view token);

}  // namespace quenro
