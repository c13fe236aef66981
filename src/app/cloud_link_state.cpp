/*
 * Remembers the latest result of checking the cloud link and the time of the last good one, under
 * one mutex.
 */
#include "app/cloud_link_state.h"

#include <utility>

namespace quenro {
namespace {

constexpr int64_t confirmation_seconds = 600;

}  // namespace

std::string_view link_status_word(LinkStatus status) {
    switch (status) {
        case LinkStatus::None: return "none";
        case LinkStatus::SignIn: return "signin";
        case LinkStatus::Offline: return "offline";
        case LinkStatus::Ok: return "ok";
    }
    std::unreachable();
}

void CloudLinkState::record(LinkStatus status, int64_t now) {
    const std::lock_guard lock(mutex_);
    status_ = status;
    // Offline changes only the status, so an outage doesn't cut a confirmation short. SignIn
    // clears the time, which ends it at once.
    if (status == LinkStatus::Ok) ok_at_ = now;
    if (status == LinkStatus::SignIn) ok_at_ = 0;
}

LinkStatus CloudLinkState::status() const {
    const std::lock_guard lock(mutex_);
    return status_;
}

bool CloudLinkState::is_confirmed(int64_t now) const {
    const std::lock_guard lock(mutex_);
    // Confirmed at 1000, it holds up to and including 1600.
    return now - ok_at_ <= confirmation_seconds;
}

}  // namespace quenro
