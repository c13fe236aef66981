/*
 * Adds up what each account spends in one row per day, so a new day starts a new row.
 */
#include "db/spend_user.h"

#include "base/clock.h"

namespace quenro {

DbResult<double> user_spend_today(CoreDb& db, int64_t user_id) {
    const auto row =
        TRY(db.select_row("SELECT dollars FROM spend_user WHERE user_id = ?1 AND day = ?2", {user_id, today()}));
    return row["dollars"].f64_or();
}

DbResult<> add_user_spend(CoreDb& db, int64_t user_id, double dollars) {
    // The addition happens inside the statement, so two connections adding at once both count.
    return db.execute(
        "INSERT INTO spend_user(user_id, day, dollars) VALUES (?1, ?2, ?3) "
        "ON CONFLICT(user_id, day) DO UPDATE SET dollars = dollars + ?3",
        {user_id, today(), dollars});
}

}  // namespace quenro
