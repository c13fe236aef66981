/*
 * Holds one multiset entry for each place given out, until that place's deleter erases it.
 */
#include "app/outbox.h"

namespace quenro {

Outbox::Place Outbox::try_take(const std::string& recipient) {
    std::unique_lock lock(mutex_);
    if (recipients_.size() >= limits_.in_all || recipients_.count(recipient) >= limits_.per_recipient) return nullptr;
    const auto entry = recipients_.insert(recipient);
    // Unlocked because the deleter, which runs even when making the place throws, locks again.
    lock.unlock();

    return {this, [entry](Outbox* outbox) {
                const std::lock_guard giving_back(outbox->mutex_);
                outbox->recipients_.erase(entry);
            }};
}

}  // namespace quenro
