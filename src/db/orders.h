#pragma once

// A designer's `orders`. A change to an order that doesn't exist changes nothing and is no failure.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db.h"
#include "db/records.h"
#include "json/form.h"

namespace quenro {

struct OrderKey {
    std::string site;
    int64_t id = 0;
};

enum class Payment { AtTheShop, ByCard };

// The owner sets the status, and payments move it on. A card order waits for Stripe in "awaiting payment".
enum class OrderStatus { New, Paid, Done, Cancelled, AwaitingPayment };
// How far the shop has got with it, as the buyer follows it.
enum class OrderStage { Received, Preparing, Ready, Out, Done };

}  // namespace quenro

namespace quenro::json {

// The names are stored, so they stay as they are.
template <>
inline constexpr std::array<std::string_view, 5> json_form<OrderStatus> = {"new", "paid", "done", "cancelled",
                                                                           "awaiting payment"};
template <>
inline constexpr std::array<std::string_view, 5> json_form<OrderStage> = {"received", "preparing", "ready", "out",
                                                                          "done"};

}  // namespace quenro::json

namespace quenro {

// An order as it is stored, with `customer` and `lines` read as JSON, or null when their text isn't. Its status and
// stage may be names that another version stored.
struct StoredOrder {
    int64_t id = 0;
    std::string site;
    int64_t time = 0;
    json::Value customer;
    json::Value lines;
    int64_t cents = 0;
    std::string currency;
    StoredName<OrderStatus> status = OrderStatus::New;
    std::string stripe;  // the Checkout session
    std::string back;    // the page it was placed from
    int64_t customer_id = 0;
    StoredName<OrderStage> stage = OrderStage::Received;
    std::string note;  // the shop's note to the buyer
    std::string track;
    int64_t staged = 0;   // when the stage or the note last changed
    int64_t settled = 0;  // 1 once Stripe has reported its payment, whatever its status since

    OrderKey key() const { return {.site = site, .id = id}; }
};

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

// Nothing when there is no such order.
DbResult<std::optional<StoredOrder>> order_row(DesignerDb& db, const OrderKey& key);
// The newest 1000 as their owner sees them, as JSON rows of columns, with `customer` and `lines` read as JSON.
DbResult<json::Array> newest_orders(DesignerDb& db, std::string_view site);
// A shop customer's newest 50 as the customer sees them, likewise.
DbResult<json::Array> orders_of_customer(DesignerDb& db, std::string_view site, int64_t customer_id);

DbResult<> set_order_status(DesignerDb& db, const OrderKey& key, OrderStatus status);
// Tells whether the order was at another stage before.
DbResult<bool> set_order_stage(DesignerDb& db, const OrderKey& key, OrderStage stage);
DbResult<> set_order_note(DesignerDb& db, const OrderKey& key, std::string_view note);

// Each of these tells whether this call made the change, so that what follows from it happens once.

DbResult<bool> clear_order_hold(DesignerDb& db, const OrderKey& key);
// Only for a starting order whose status the owner hasn't changed.
DbResult<bool> set_order_awaiting_payment(DesignerDb& db, const OrderKey& key, std::string_view session);
DbResult<bool> clear_order_starting(DesignerDb& db, const OrderKey& key);
// Settles the order for good. It becomes "paid", unless it is "done" already, and shows as unseen.
DbResult<bool> mark_order_paid(DesignerDb& db, const OrderKey& key);
DbResult<bool> cancel_unpaid_order(DesignerDb& db, const OrderKey& key);

// Card orders placed before that time which never got their Checkout session. A failure counts as none: the next
// round looks again.
std::vector<OrderKey> starting_payments(DesignerDb& db, int64_t placed_before);

struct OpenPayment {
    OrderKey order;
    bool is_overdue = false;
};

// Up to 200 orders that wait for Stripe: those placed after the cut-off, and overdue ones that still hold stock. A
// failure counts as none: the next round looks again.
std::vector<OpenPayment> open_payments(DesignerDb& db, int64_t cut_off);

}  // namespace quenro

namespace quenro::json {

// clang-format off
template <> inline constexpr auto json_form<StoredOrder> = record("StoredOrder",
    key("id", &StoredOrder::id),
    key("site", &StoredOrder::site),
    key("time", &StoredOrder::time),
    key("customer", &StoredOrder::customer),
    key("lines", &StoredOrder::lines),
    key("cents", &StoredOrder::cents),
    key("currency", &StoredOrder::currency),
    key("status", &StoredOrder::status),
    key("stripe", &StoredOrder::stripe),
    key("back", &StoredOrder::back),
    key("cust", &StoredOrder::customer_id),
    key("stage", &StoredOrder::stage),
    key("tnote", &StoredOrder::note),
    key("track", &StoredOrder::track),
    key("staged", &StoredOrder::staged),
    key("settled", &StoredOrder::settled));
// clang-format on

}  // namespace quenro::json
