/*
 * Turns orders into the JSON that is stored and back into structs, and writes the short texts that
 * describe them. `buyer_json` and `lines_json` make the stored parts, and `order_from_row` reads
 * them again, so both directions must agree on the keys. It also has the checked sum for prices,
 * and the errors for an order that can't be kept.
 */
#include "features/shop/order.h"

#include <utility>

#include <fmt/core.h>

#include "base/log.h"
#include "base/number.h"
#include "base/text.h"
#include "features/shop/money.h"

namespace quenro::shop {
namespace {

// The keys must stay those of `buyer_json`, or stored orders lose the field. `tracked_view` also
// reads "how" and "name" straight from the stored JSON.
Buyer buyer_from_json(const json::Value& stored) {
    return {
        .name = stored["name"].string_or(),
        .email = stored["email"].string_or(),
        .phone = stored["phone"].string_or(),
        .note = stored["note"].string_or(),
        .how = stored["how"].string_or(),
        .address = stored["address"].string_or(),
        .lang = stored["lang"].string_or(),
        .has_account = stored["account"].bool_or(),
    };
}

// Two teas are stored with "name", "q" 2, "cents" for one piece, and "c", "i" and "o" for the
// goods. A delivery fee has "extra" in place of those three.
json::Value line_json(const OrderLine& line) {
    json::Object stored{{"name", line.name}, {"q", line.quantity}, {"cents", line.cents}};
    if (line.goods) {
        stored.set("c", line.goods->collection);
        stored.set("i", line.goods->item);
        stored.set("o", line.goods->options);
    } else {
        stored.set("extra", true);
    }
    return stored;
}

std::optional<Goods> goods_from_json(const json::Value& line) {
    // Only the mark makes a line a charge. A line without it counts as goods, even if its other
    // keys are missing.
    if (line["extra"].bool_or()) return std::nullopt;
    return Goods{.collection = line["c"].string_or(), .item = line["i"].string_or(), .options = line["o"]};
}

std::vector<OrderLine> lines_from_json(const json::Value& stored) {
    std::vector<OrderLine> lines;
    for (const auto& line : stored.items()) {
        lines.push_back({
            .name = line["name"].string_or(),
            .quantity = line["q"].i64_or(1),
            .cents = line["cents"].i64_or(),
            .goods = goods_from_json(line),
        });
    }
    return lines;
}

}  // namespace

json::Value buyer_json(const Buyer& buyer) {
    return json::Object{
        {"name", buyer.name}, {"email", buyer.email},     {"phone", buyer.phone}, {"note", buyer.note},
        {"how", buyer.how},   {"address", buyer.address}, {"lang", buyer.lang},   {"account", buyer.has_account},
    };
}

json::Value lines_json(std::span<const OrderLine> lines) {
    json::Array stored;
    for (const auto& line : lines) stored.push_back(line_json(line));
    return stored;
}

Order order_from_row(const StoredOrder& stored) {
    return {
        .key = stored.key(),
        .buyer = buyer_from_json(stored.customer),
        .lines = lines_from_json(stored.lines),
        .cents = stored.cents,
        .currency = stored.currency,
        .back = stored.back,
        .track = stored.track,
    };
}

OrderKey requested_order(const Request& request) {
    return {.site = request.path_text("site"), .id = parse_integer(request.query_value("o").value_or("")).value_or(0)};
}

std::string tracking_code(const Order& order) {
    // Order 17 with the secret "abc" gives "17.abc".
    return fmt::format("{}.{}", order.key.id, order.track);
}

std::string order_summary(std::span<const OrderLine> lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines) {
        // Charges are left out, so an order's delivery fee shows only in its total.
        if (line.goods) texts.push_back(fmt::format("{} × {}", line.quantity, line.name));
    }
    return join(texts, ", ");
}

std::string describe_order(const Order& order) {
    const auto& buyer = order.buyer;
    return fmt::format("{}\nTotal {}\n{} ({}) {} {}", order_summary(order.lines),
                       format_money(order.cents, order.currency), buyer.name, buyer.has_account ? "account" : "guest",
                       buyer.email, buyer.phone);
}

std::unexpected<Error> order_not_kept() {
    return fail("The order couldn't be kept; please try again.");
}

std::unexpected<OrderError> order_read_failed(std::string_view site, const DbError& error) {
    log_failure("couldn't read what an order of {} needs: {}", site, error.message);
    // The fault must be named here, because `OrderError` blames the buyer by default.
    return std::unexpected(OrderError(order_not_kept().error(), Fault::Ours));
}

Result<int64_t> add_cents(int64_t sum, int64_t cents, int64_t count) {
    int64_t added = 0;
    // Both built-ins return true on overflow. With `sum` 1000, `cents` 450 and `count` 3, `added`
    // is 1350 and the result 2350. `sum` is a copy, so a failure leaves the caller's value alone.
    if (__builtin_mul_overflow(cents, count, &added) || __builtin_add_overflow(sum, added, &sum)) {
        return order_not_kept();
    }
    return sum;
}

}  // namespace quenro::shop
