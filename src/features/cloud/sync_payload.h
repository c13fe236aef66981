#pragma once

// What a push or a pull carries: an account's projects, and the settings that go with them.
//
//     {"projects": [{"id", "name", "body", "saved"}], "settings": {KEY: TEXT}}
//
// It may hold the designer's Stripe key, so no part of it is ever logged. For the slow pool.

#include "app/app_state.h"
#include "db/users.h"
#include "json/value.h"

namespace quenro::cloud {

Result<json::Value> export_payload(AppState& state, const User& user);

// Stores the projects that differ from ours, however old they are, and publishes those that are to be on line.
// Gives {"saved", "same", "skipped", "published"}. What was stored before a failure stays. Takes the owner's lock.
Result<json::Value> apply_pulled(AppState& state, const User& user, const json::Value& payload);

}  // namespace quenro::cloud
