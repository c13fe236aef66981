/*
 * Tells a customer by mail how an order stands. `mail_order_status` reads the order from the
 * site's database, picks one of two tables of words by the customer's language, and builds the
 * subject and body from the same order and event. The tables hold fixed texts with places for
 * values, and the functions between only read them. What is missing from the stored order comes
 * out as empty text or zero, and without an address no mail is made.
 */
#include "app/order_mail.h"

#include <string>

#include <fmt/format.h>

#include "app/mail.h"
#include "app/money.h"
#include "app/sites.h"
#include "base/text.h"
#include "db/orders.h"

namespace quenro {
namespace {

// The subject goes through the formatter, by named arguments, so a language may put the shop
// before or after the number. The sentence is appended as it stands.
struct EventWords {
    std::string_view subject;  // with {id} and {shop}
    std::string_view sentence;
};

// Both languages fill the same fields by name. One that is left out of a table would be an empty
// text in the mail, not an error.
struct OrderWords {
    std::string_view greeting;  // with the customer's name
    EventWords received;
    EventWords paid;
    EventWords ready;
    EventWords out;
    EventWords picked_up;
    EventWords delivered;
    std::string_view total;
    std::string_view pick_up;
    std::string_view deliver_to;
    std::string_view follow;
};

constexpr OrderWords english{
    .greeting = "Hello {},",
    .received = {.subject = "Order #{id} received - {shop}", .sentence = "Thank you: we have your order."},
    .paid = {.subject = "Order #{id} paid - {shop}",
             .sentence = "Thank you: your payment went through and we have your order."},
    .ready = {.subject = "Your order #{id} is ready for pick-up - {shop}",
              .sentence = "Your order is ready: come and pick it up whenever suits you."},
    .out = {.subject = "Your order #{id} is on its way - {shop}",
            .sentence = "Your order has left us and is on its way to you."},
    .picked_up = {.subject = "Order #{id} picked up - thank you! - {shop}",
                  .sentence = "Your order is complete. Thank you!"},
    .delivered = {.subject = "Order #{id} delivered - thank you! - {shop}",
                  .sentence = "Your order is complete. Thank you!"},
    .total = "Total",
    .pick_up = "Pick-up",
    .deliver_to = "Deliver to",
    .follow = "Follow your order",
};

constexpr OrderWords chinese{
    .greeting = "{}，您好：",
    .received = {.subject = "{shop}：已收到订单 #{id}", .sentence = "我们已收到您的订单。"},
    .paid = {.subject = "{shop}：订单 #{id} 已付款", .sentence = "付款成功，我们已收到您的订单。"},
    .ready = {.subject = "订单 #{id} 已备好，可以来取了 - {shop}", .sentence = "您的订单已经备好，可以来取了。"},
    .out = {.subject = "订单 #{id} 正在配送 - {shop}", .sentence = "您的订单已经出发，正在送往您那里。"},
    .picked_up = {.subject = "订单 #{id} 已取走，谢谢 - {shop}", .sentence = "您的订单已完成，谢谢光临！"},
    .delivered = {.subject = "订单 #{id} 已送达，谢谢 - {shop}", .sentence = "您的订单已完成，谢谢光临！"},
    .total = "合计",
    .pick_up = "到店自取",
    .deliver_to = "送到",
    .follow = "查看订单进度",
};

// What a mail tells of an order.
struct Order {
    int64_t id = 0;
    json::Value customer;
    json::Value lines;
    // The whole order's, as stored; the mail shows this and doesn't add up the lines.
    int64_t cents = 0;
    std::string currency;
    std::string tracking_token;
    std::string shop_page;
    std::string note;
};

// One that isn't there has no customer.
Order read_order(DesignerDb& db, std::string_view site, int64_t id) {
    // A read that fails counts as an order that isn't there, so its mail is dropped for want of an
    // address.
    const auto row = order_row(db, {.site = std::string(site), .id = id}).value_or(nullptr);
    return {.id = id,
            .customer = row["customer"],
            .lines = row["lines"],
            .cents = row["cents"].i64_or(),
            .currency = row["currency"].string_or(),
            .tracking_token = row["track"].string_or(),
            .shop_page = row["back"].string_or(),
            .note = row["tnote"].string_or()};
}

const EventWords& event_words(const OrderWords& words, OrderMailEvent event, const Order& order) {
    switch (event) {
        case OrderMailEvent::Received: return words.received;
        case OrderMailEvent::Paid: return words.paid;
        case OrderMailEvent::Ready: return words.ready;
        case OrderMailEvent::Out: return words.out;
        case OrderMailEvent::Done: break;
    }
    // Only Done gets here. Its words depend on how the order was handed over, and all but "pickup"
    // counts as delivered, a missing `how` too.
    return order.customer["how"] == "pickup" ? words.picked_up : words.delivered;
}

std::string write_line(const json::Value& line, std::string_view currency) {
    // A line without a quantity counts once.
    const auto quantity = line["q"].i64_or(1);
    // Unsigned, so that an absurd line wraps around and is not undefined behaviour.
    const auto cents = static_cast<uint64_t>(line["cents"].i64_or()) * static_cast<uint64_t>(quantity);
    // An extra is indented below its item and shows no quantity, though its price is multiplied by
    // it all the same. A plain line of 2 at 350 cents begins with "2 × " and ends with the money
    // for 700.
    const auto lead = line["extra"].bool_or() ? "    " : fmt::format("{} × ", quantity);
    return fmt::format("{}{}  {}\n", lead, line["name"].string_or(),
                       format_money(static_cast<int64_t>(cents), currency));
}

// Puts together greeting, sentence, note, lines, total, hand-over, link and shop name, in that
// order. Parts that the order lacks are left out with their blank lines.
std::string write_body(const OrderWords& words, OrderMailEvent event, const Order& order, std::string_view shop) {
    // The name is an argument and not part of the format, so braces in it stay plain text.
    auto body = fmt::format(fmt::runtime(words.greeting), order.customer["name"].string_or());
    append(body, "\n\n", event_words(words, event, order).sentence, "\n\n");
    // A note goes out with Ready, Out and Done only; with the first two events it is left out even
    // if there is one.
    const bool is_new_stage = event != OrderMailEvent::Received && event != OrderMailEvent::Paid;
    if (is_new_stage && !order.note.empty()) append(body, order.note, "\n\n");

    for (const auto& line : order.lines.items()) body += write_line(line, order.currency);
    append(body, words.total, ": ", format_money(order.cents, order.currency), "\n");

    // With any other value, neither line is written.
    const auto& how = order.customer["how"];
    if (how == "pickup") append(body, words.pick_up, "\n");
    if (how == "delivery") append(body, words.deliver_to, ": ", order.customer["address"].string_or(), "\n");

    // For order 12 with the token "abc", a page that ends in "?a=1" gets "&qel_track=12.abc", and
    // one without a query gets "?qel_track=12.abc".
    if (!order.shop_page.empty()) {
        body += fmt::format("\n{}:\n{}{}qel_track={}.{}\n", words.follow, order.shop_page,
                            order.shop_page.contains('?') ? '&' : '?', order.id, order.tracking_token);
    }
    append(body, "\n", shop, "\n");
    return body;
}

}  // namespace

// Received and Paid are no stages, so they don't come from here: a caller names them itself.
std::optional<OrderMailEvent> stage_mail_event(std::string_view stage) {
    if (stage == "ready") return OrderMailEvent::Ready;
    if (stage == "out") return OrderMailEvent::Out;
    if (stage == "done") return OrderMailEvent::Done;
    return std::nullopt;
}

void mail_order_status(AppState& state, std::string_view site, int64_t order_id, OrderMailEvent event) {
    // Asked first, which spares reading the order when no mail could go out.
    if (!mail_enabled(state)) return;
    const auto order = read_order(*site_db(state, site), site, order_id);
    const auto address = order.customer["email"].string_or();
    if (address.empty()) return;

    // A reference to one of the constant tables, so nothing is copied.
    const auto& words = mail_language(order.customer["lang"].string_or()) == Language::Chinese ? chinese : english;
    const auto shop = shop_sender(state, site);
    // The mail owns its texts, so the sending can go on after the order and the shop's data here
    // are gone.
    send_mail(state, {.to = address,
                      .from_name = shop.name,
                      .reply_to = shop.reply_to,
                      .subject = fmt::format(fmt::runtime(event_words(words, event, order).subject),
                                             fmt::arg("id", order.id), fmt::arg("shop", shop.name)),
                      .body = write_body(words, event, order, shop.name)});
}

}  // namespace quenro
