/*
 * Stores orders and moves them on with SQL that names both the site and the id, so that a key
 * pairing an id with another site matches no row. Beside the status, a row carries the flags
 * `starting`, `held` and `settled`. A card order is inserted as starting, gets its session in
 * set_order_awaiting_payment, is then listed by open_payments, and ends in mark_order_paid or
 * cancel_unpaid_order. Those steps test the old state in the statement that changes it, so a
 * repeated call is told false.
 */
#include "db/orders.h"

#include "base/clock.h"
#include "db/records.h"
#include "json/reader.h"

namespace quenro {
namespace {

constexpr int most_orders_for_owner = 1000;
constexpr int most_orders_for_customer = 50;
constexpr int most_open_payments = 200;

// A row selected without `customer`, as for orders_of_customer, doesn't gain that key.
void read_json_columns(json::Value& row) {
    for (const auto* column : {"customer", "lines"}) {
        if (row.contains(column)) row.set(column, json::parse(row[column].as_string().value_or("")).value_or(nullptr));
    }
}

// SQLite counts a row that the WHERE matches even if its values stay the same, so the statement
// has to test the old value itself.
DbResult<bool> changes_a_row(DesignerDb& db, std::string_view sql, Parameters parameters) {
    return TRY(db.change(sql, parameters)) > 0;
}

}  // namespace

// The time is bound once for both `time` and `staged`, so that they start out equal.
DbResult<int64_t> insert_order(DesignerDb& db, const NewOrder& order) {
    return db.insert(R"(
        INSERT INTO orders(site, time, customer, lines, cents, currency, status, back, cust, stage, track, staged,
                           held, starting)
        VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'new', ?7, ?8, 'received', ?9, ?2, 1, ?10))",
                     {order.site, now_secs(), order.customer, order.lines, order.cents, order.currency, order.back,
                      order.customer_id, order.track, order.payment == Payment::ByCard});
}

DbResult<> delete_order(DesignerDb& db, const OrderKey& key) {
    return db.execute("DELETE FROM orders WHERE site = ?1 AND id = ?2", {key.site, key.id});
}

DbResult<std::optional<StoredOrder>> order_row(DesignerDb& db, const OrderKey& key) {
    auto row = TRY(db.select_row("SELECT * FROM orders WHERE site = ?1 AND id = ?2", {key.site, key.id}));
    read_json_columns(row);
    return record_if_any<StoredOrder>(row);
}

// The inner query picks the ids; the outer one sorts again because IN keeps no order.
DbResult<json::Array> newest_orders(DesignerDb& db, std::string_view site) {
    auto rows = TRY(db.select(R"(
        SELECT id, time, customer, lines, cents, currency, status, seen, stage, tnote FROM orders
        WHERE id IN (SELECT id FROM orders WHERE site = ?1 ORDER BY id DESC LIMIT ?2) ORDER BY id DESC)",
                              {site, most_orders_for_owner}));
    for (auto& row : rows) read_json_columns(row);
    return rows;
}

DbResult<json::Array> orders_of_customer(DesignerDb& db, std::string_view site, int64_t customer_id) {
    auto rows = TRY(db.select(R"(
        SELECT id, time, lines, cents, currency, status, stage, track FROM orders
        WHERE site = ?1 AND cust = ?2 ORDER BY id DESC LIMIT ?3)",
                              {site, customer_id, most_orders_for_customer}));
    for (auto& row : rows) read_json_columns(row);
    return rows;
}

// Leaves the flags alone: an order moved off "awaiting payment" drops out of open_payments, and
// `settled` still tells whether it was paid.
DbResult<> set_order_status(DesignerDb& db, const OrderKey& key, OrderStatus status) {
    return db.execute("UPDATE orders SET status = ?3 WHERE site = ?1 AND id = ?2",
                      {key.site, key.id, enum_name(status)});
}

// The old stage is read in the update's transaction, so that no other write comes between them.
// Setting "ready" on a "ready" order renews `staged` but gives false, as does an order that isn't
// there.
DbResult<bool> set_order_stage(DesignerDb& db, const OrderKey& key, OrderStage new_stage) {
    const auto stage = enum_name(new_stage);
    return db.transaction([&]() -> DbResult<bool> {
        const auto old =
            TRY(db.select_text("SELECT stage FROM orders WHERE site = ?1 AND id = ?2", {key.site, key.id}));
        TRY(db.execute("UPDATE orders SET stage = ?3, staged = ?4 WHERE site = ?1 AND id = ?2",
                       {key.site, key.id, stage, now_secs()}));
        return old && *old != stage;
    });
}

DbResult<> set_order_note(DesignerDb& db, const OrderKey& key, std::string_view note) {
    return db.execute("UPDATE orders SET tnote = ?3, staged = ?4 WHERE site = ?1 AND id = ?2",
                      {key.site, key.id, note, now_secs()});
}

DbResult<bool> clear_order_hold(DesignerDb& db, const OrderKey& key) {
    return changes_a_row(db, "UPDATE orders SET held = 0 WHERE site = ?1 AND id = ?2 AND held = 1", {key.site, key.id});
}

// One statement stores the session and clears `starting`, so the order is never in both
// starting_payments and open_payments. After clear_order_starting it matches nothing.
DbResult<bool> set_order_awaiting_payment(DesignerDb& db, const OrderKey& key, std::string_view session) {
    return changes_a_row(db, R"(
        UPDATE orders SET status = 'awaiting payment', stripe = ?3, starting = 0
        WHERE site = ?1 AND id = ?2 AND starting = 1 AND status = 'new')",
                         {key.site, key.id, session});
}

DbResult<bool> clear_order_starting(DesignerDb& db, const OrderKey& key) {
    return changes_a_row(db, "UPDATE orders SET starting = 0 WHERE site = ?1 AND id = ?2 AND starting = 1",
                         {key.site, key.id});
}

// The guard is `settled`, not the status: a cancelled order can still become paid, but a second
// report can't undo a status set after the first.
DbResult<bool> mark_order_paid(DesignerDb& db, const OrderKey& key) {
    return changes_a_row(db, R"(
        UPDATE orders SET status = IIF(status = 'done', 'done', 'paid'), seen = 0, settled = 1
        WHERE site = ?1 AND id = ?2 AND settled = 0)",
                         {key.site, key.id});
}

// An order that was paid first no longer matches. The hold stays until clear_order_hold.
DbResult<bool> cancel_unpaid_order(DesignerDb& db, const OrderKey& key) {
    return changes_a_row(
        db, "UPDATE orders SET status = 'cancelled' WHERE site = ?1 AND id = ?2 AND status = 'awaiting payment'",
        {key.site, key.id});
}

std::vector<OrderKey> starting_payments(DesignerDb& db, int64_t placed_before) {
    std::vector<OrderKey> orders;
    const auto rows = query_rows(db, "SELECT site, id FROM orders WHERE starting = 1 AND time < ?1", {placed_before});
    for (const auto& order : records_of<StoredOrder>(rows)) orders.push_back(order.key());
    return orders;
}

// With a cut-off of 1000, an order placed at 1001 is listed and not overdue, while one placed at
// 1000 is overdue and listed only while `held` is 1.
std::vector<OpenPayment> open_payments(DesignerDb& db, int64_t cut_off) {
    // At random, so that a crowd of abandoned carts can't keep the same paid order waiting pass after pass.
    const auto rows = query_rows(db, R"(
        SELECT site, id, time FROM orders
        WHERE status = 'awaiting payment' AND stripe != '' AND settled = 0 AND (time > ?1 OR held = 1)
        ORDER BY random() LIMIT ?2)",
                                 {cut_off, most_open_payments});

    std::vector<OpenPayment> payments;
    for (const auto& order : records_of<StoredOrder>(rows)) {
        payments.push_back({.order = order.key(), .is_overdue = order.time <= cut_off});
    }
    return payments;
}

}  // namespace quenro
