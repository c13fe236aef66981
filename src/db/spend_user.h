#pragma once

// The core's `spend_user`: what the assistant's calls have cost each account, by UTC day.

#include <cstdint>

#include "db/db.h"

namespace quenro {

// In dollars.
DbResult<double> user_spend_today(CoreDb& db, int64_t user_id);
DbResult<> add_user_spend(CoreDb& db, int64_t user_id, double dollars);

}  // namespace quenro
