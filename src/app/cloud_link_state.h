#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>

namespace quenro {

// The core setting that holds the cloud's session for the first local account.
inline constexpr std::string_view cloud_token_key = "cloud_token";

// What a check of the link to the cloud found.
enum class LinkStatus {
    None,     // there is no local account to check
    SignIn,   // the cloud doesn't know our session
    Offline,  // the cloud didn't answer
    Ok,
};

// As the API has it: "none", "signin", "offline" or "ok".
std::string_view link_status_word(LinkStatus status);

// What the checks of the link have found so far. Times are Unix seconds. For any thread, event threads too.
class CloudLinkState {
public:
    void record(LinkStatus status, int64_t now);

    // Of the latest check; `None` before the first.
    LinkStatus status() const;
    // Whether the cloud has confirmed the account within the last ten minutes, and not denied it since.
    bool is_confirmed(int64_t now) const;

private:
    mutable std::mutex mutex_;
    int64_t ok_at_ = 0;
    LinkStatus status_ = LinkStatus::None;
};

}  // namespace quenro
