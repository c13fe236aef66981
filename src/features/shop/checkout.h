#pragma once

// What became of card payments. The buyer's return from Stripe settles an order at once; these see to the buyers
// who never come back.

#include <cstdint>

#include "app/app_state.h"
#include "base/task.h"

namespace quenro::shop {

// Undoes the card orders of `db` that were still waiting for their payment page when the server last died.
// Call it as the database first opens, before it serves.
void undo_interrupted_orders(DesignerDb& db);

// Asks Stripe about the orders that await payment, one at a time. A paid one is settled and an expired one cancelled.
// One that is neither after three days gives its stock back and isn't asked about again.
Task<> check_open_payments(AppState& state);

// Does that every minute until the server stops.
Task<> follow_checkout(AppState& state);

}  // namespace quenro::shop
