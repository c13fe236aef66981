#pragma once

// What became of card payments. The buyer's return from Stripe settles an order at once; these see to the buyers
// who never come back.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "app/app_state.h"
#include "base/task.h"

namespace quenro::shop {

// Only a write brings a payment to follow, so a designer whose database's files have not changed since a pass found
// none there needs no look: this keeps how they were, by account name.
struct FileStamp {
    std::filesystem::file_time_type written{};
    uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
};
using QuietDesigners = std::map<std::string, std::array<FileStamp, 2>, std::less<>>;

// Undoes the card orders of `db` that were still waiting for their payment page when the server last died.
// Call it as the database first opens, before it serves.
void undo_interrupted_orders(DesignerDb& db);

// Asks Stripe about the orders that await payment, one at a time. A paid one is settled and an expired one cancelled.
// One that is neither after three days gives its stock back and isn't asked about again.
Task<> check_open_payments(AppState& state);
// The same, passing over the designers whose files are as they were when an earlier pass found nothing to follow there.
Task<> check_open_payments(AppState& state, QuietDesigners& quiet);

// Does that every minute until the server stops.
Task<> follow_checkout(AppState& state);

}  // namespace quenro::shop
