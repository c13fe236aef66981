#pragma once

// A whole account as one JSON object, made by the cloud and installed by a copy:
//
//     {"user": {"id", "name", "hash", "email"}, "db": BASE64, "chat": {"SITE/FILE": BASE64}}
//
// It holds the password's hash and the designer's Stripe key, so no part of it is ever logged.
// Both functions take the owner's lock.

#include "app/app_state.h"
#include "db/users.h"
#include "json/value.h"

namespace quenro::cloud {

// The account as the JSON text above. It holds little more than the text at any time.
Result<std::string> export_account(AppState& state, const User& user);

// Makes the exported account on a server that has none, with its database and chat pictures, but no published sites.
// After a failure the server is still without accounts.
Result<User> install_account(AppState& state, const json::Value& exported, Role role);

}  // namespace quenro::cloud
