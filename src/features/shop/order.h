#pragma once

// An order as placing it and paying for it see it, and the JSON forms in which its parts are stored.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "db/orders.h"
#include "json/value.h"
#include "net/request.h"

namespace quenro::shop {

// What was typed into the order form, also by a customer who is signed in.
struct Buyer {
    std::string name;
    std::string email;
    std::string phone;
    std::string note;
    std::string how;  // "pickup", "delivery" or empty
    std::string address;
    std::string lang;
    bool has_account = false;
};

struct Goods {
    std::string collection;
    std::string item;
    json::Value options;  // as the cart sent them
};

struct OrderLine {
    std::string name;
    int64_t quantity = 1;
    int64_t cents = 0;           // for one piece
    std::optional<Goods> goods;  // none for a charge: the delivery fee or a tax
};

struct Order {
    OrderKey key;
    Buyer buyer;
    std::vector<OrderLine> lines;  // the goods, then the charges
    int64_t cents = 0;
    std::string currency;
    std::string back;   // the page it was placed from, or empty
    std::string track;  // the secret half of its tracking code
};

json::Value buyer_json(const Buyer& buyer);
json::Value lines_json(std::span<const OrderLine> lines);
Order order_from_row(const StoredOrder& stored);

// The order that a buyer's link names with {site} and `o`. A number that can't be read counts as 0, which no order has.
OrderKey requested_order(const Request& request);

// Lets a buyer without an account follow the order.
std::string tracking_code(const Order& order);

// The goods: "2 × Tea, 1 × Mug (Blue)".
std::string order_summary(std::span<const OrderLine> lines);
// For the owner, on three lines: the goods, the total and who is buying.
std::string describe_order(const Order& order);

// What a buyer reads when the fault is ours.
[[nodiscard]] std::unexpected<Error> order_not_kept();

// Whose doing it is that an order isn't placed.
enum class Fault { Buyers, Ours, TooMany };

// Why an order isn't placed, as a sentence for the buyer. The buyer can mend their own faults; ours, such as a
// database that can't be read, are answered with status 500, and too many orders from the buyer's address with 429.
struct OrderError : Error {
    OrderError(Error error, Fault blame = Fault::Buyers) : Error(std::move(error)), fault(blame) {}

    Fault fault;
};

template <class T>
using OrderResult = Result<T, OrderError>;

// For a read that the order needs and that failed: logs the database's message, and gives `order_not_kept` as ours.
[[nodiscard]] std::unexpected<OrderError> order_read_failed(std::string_view site, const DbError& error);

// `sum` plus `count` times `cents`. An order whose sums overflow isn't kept.
Result<int64_t> add_cents(int64_t sum, int64_t cents, int64_t count = 1);

}  // namespace quenro::shop
