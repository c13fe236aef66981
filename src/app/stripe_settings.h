#pragma once

// The designer settings that say how their shops are paid by card.

#include <string_view>

namespace quenro {

// Their own secret key.
inline constexpr std::string_view stripe_key_setting = "stripe";
// Their account under the server's platform, and "1" once it takes cards.
inline constexpr std::string_view stripe_account_setting = "stripe_acct";
inline constexpr std::string_view stripe_ready_setting = "stripe_ok";

// "test" or "live", which is all of a key that may be shown. Empty for no key.
constexpr std::string_view stripe_key_mode(std::string_view key) {
    if (key.empty()) return "";
    return key.starts_with("sk_test") || key.starts_with("rk_test") ? "test" : "live";
}

}  // namespace quenro
