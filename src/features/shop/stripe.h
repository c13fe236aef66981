#pragma once

// Requests to Stripe. A `path` goes into the address as it is, so the caller checks what it puts there.

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "base/result.h"
#include "base/task.h"
#include "json/value.h"
#include "net/http_client.h"
#include "net/url.h"

namespace quenro::shop {

// What one shop charges with: the platform's key on the owner's connected account, or the owner's own key alone.
struct StripeCredentials {
    std::string secret_key;
    std::string account;
};

// Nothing for a shop that takes orders without card payment.
DbResult<std::optional<StripeCredentials>> shop_stripe_account(AppState& state, std::string_view site);

// "test" or "live", then ":" and the connected account if there is one. An id that Stripe gave out under one mode
// means nothing under another.
std::string stripe_mode(const StripeCredentials& credentials);

// Whether the text can be the id of a Checkout session, and so is safe in a path.
bool is_session_id(std::string_view text);

ClientRequest stripe_v1_request(const AppState& state, const StripeCredentials& credentials, std::string_view path);
ClientRequest stripe_v1_post(const AppState& state, const StripeCredentials& credentials, std::string_view path,
                             const TextPairs& form);
// Always with the platform's key. The caller adds the body and its content type.
ClientRequest stripe_v2_request(const AppState& state, std::string_view method, std::string_view path);

// The answer's body whatever its status, or null when that isn't JSON: a refusal is an object with an `error`.
// Fails when no whole answer came.
Task<Result<json::Value>> ask_stripe(AppState& state, ClientRequest request);

}  // namespace quenro::shop
