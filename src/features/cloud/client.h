#pragma once

// A copy's calls to the cloud. Their failures are finished answers for the designer who asked.
//
// The copy keeps one session of the cloud's, and it belongs to the first local account.

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/reply.h"
#include "base/task.h"
#include "json/value.h"

namespace quenro::cloud {

// 404 unless this server has a cloud to talk to.
Checked<> require_cloud(const Settings& settings);

// The kept session; empty when there is none.
DbResult<std::string> cloud_token(AppState& state);
Checked<> keep_cloud_token(AppState& state, std::string_view token);

// Gives the token of a new session, without keeping it. The copy's sign-ins at the cloud have a small budget of wrong
// passwords within the hour, beyond which it answers 429.
Task<Checked<std::string>> cloud_sign_in(AppState& state, std::string_view name, std::string_view password);

struct CloudCall {
    std::string_view path;
    std::optional<std::string> body{};  // JSON to POST; without it the call is a GET
    std::string_view name;              // of the account, here and in the cloud
    std::string_view password{};        // for signing in, should that be needed
    std::string_view session{};         // of this call's own, in place of any kept one
};

// Gives the cloud's JSON answer. The first local account calls with the kept session, and renews it with the password;
// a call with a session of its own signs in for this one call when it must, and keeps nothing. Any other account is
// refused with 403, so that no guest of the copy tries passwords at the cloud in its name.
// Without a password that is needed, it fails with 401 and `password_needed`.
Task<Checked<json::Value>> cloud_request(AppState& state, CloudCall call);

// Asks the cloud whether the kept session is the first local account's, and records the answer in the state.
Task<LinkStatus> cloud_status(AppState& state);

}  // namespace quenro::cloud
