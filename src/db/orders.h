#pragma once

// A designer's `orders`. A change to an order that doesn't exist changes nothing and is no failure.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/db.h"

namespace quenro {

struct OrderKey {
    std::string site;
    int64_t id = 0;
};

enum class Payment { AtTheShop, ByCard };

struct NewOrder {
    std::string_view site;
    std::string customer;  // as JSON
    std::string lines;     // as JSON
    int64_t cents = 0;
    std::string_view currency;
    std::string_view back;
    int64_t customer_id = 0;
    std::string_view track;
    Payment payment = Payment::AtTheShop;
};

// Gives the order's number. It is "new" and counts as holding its stock; a card order is also marked as starting.
DbResult<int64_t> insert_order(DesignerDb& db, const NewOrder& order);
DbResult<> delete_order(DesignerDb& db, const OrderKey& key);

// Every column, with `customer` and `lines` read as JSON; null when there is no such order.
DbResult<json::Value> order_row(DesignerDb& db, const OrderKey& key);
// The newest 1000 as their owner sees them, read in the same way.
json::Array newest_orders(DesignerDb& db, std::string_view site);
// A shop customer's newest 50 as the customer sees them, likewise.
json::Array orders_of_customer(DesignerDb& db, std::string_view site, int64_t customer_id);

DbResult<> set_order_status(DesignerDb& db, const OrderKey& key, std::string_view status);
// Tells whether the order was at another stage before.
DbResult<bool> set_order_stage(DesignerDb& db, const OrderKey& key, std::string_view stage);
DbResult<> set_order_note(DesignerDb& db, const OrderKey& key, std::string_view note);

// Each of these tells whether this call made the change, so that what follows from it happens once.

DbResult<bool> clear_order_hold(DesignerDb& db, const OrderKey& key);
// Only for a starting order whose status the owner hasn't changed.
DbResult<bool> set_order_awaiting_payment(DesignerDb& db, const OrderKey& key, std::string_view session);
DbResult<bool> clear_order_starting(DesignerDb& db, const OrderKey& key);
// Settles the order for good. It becomes "paid", unless it is "done" already, and shows as unseen.
DbResult<bool> mark_order_paid(DesignerDb& db, const OrderKey& key);
DbResult<bool> cancel_unpaid_order(DesignerDb& db, const OrderKey& key);

// Card orders placed before that time which never got their Checkout session.
std::vector<OrderKey> starting_payments(DesignerDb& db, int64_t placed_before);

struct OpenPayment {
    OrderKey order;
    bool is_overdue = false;
};

// Up to 200 orders that wait for Stripe: those placed after the cut-off, and overdue ones that still hold stock.
std::vector<OpenPayment> open_payments(DesignerDb& db, int64_t cut_off);

}  // namespace quenro
