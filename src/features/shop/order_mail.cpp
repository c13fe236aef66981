/*
 * Writes and sends the mails that tell a customer how their order is doing, in English or Chinese.
 * `mail_order_status` reads the stored order, picks the language's `OrderWords`, and fills the
 * subject and the body from them. `event_words` chooses the sentences for the event, and
 * `write_body` adds the lines, the total, the way of delivery and a link to follow the order. Any
 * reason not to mail ends it silently, so callers learn nothing of a failure.
 */
#include "features/shop/order_mail.h"

#include <string>

#include <fmt/format.h>

#include "app/mail.h"
#include "app/sites.h"
#include "base/text.h"
#include "db/orders.h"
#include "features/shop/money.h"
#include "features/shop/order.h"
#include "features/shop/shop_pages.h"

namespace quenro::shop {
namespace {

struct EventWords {
    std::string_view subject;  // with {id} and {shop}
    std::string_view sentence;
};

// One set of words for each language. A field left out of a set still compiles and is mailed as
// empty text, so a new one must be filled in for both.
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

// The placeholders must be those of `english`, since both sets get the same arguments. They are
// checked only when a mail is written, where an unknown one throws. Names let the shop come before
// the number, as in the first subject here.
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
struct MailedOrder {
    Order order;
    // Kept beside the order, because `order_from_row` doesn't carry the note over.
    std::string note;
};

const EventWords& event_words(const OrderWords& words, OrderMailEvent event, const Order& order) {
    switch (event) {
        case OrderMailEvent::Received: return words.received;
        case OrderMailEvent::Paid: return words.paid;
        case OrderMailEvent::Ready: return words.ready;
        case OrderMailEvent::Out: return words.out;
        case OrderMailEvent::Done: break;
    }
    // Only Done gets here. Any `how` other than "pickup", also an empty one, gets the words for a
    // delivery.
    return order.buyer.how == "pickup" ? words.picked_up : words.delivered;
}

std::string write_line(const OrderLine& line, std::string_view currency) {
    // Unsigned, so that an absurd line wraps around and is not undefined behaviour.
    const auto cents = static_cast<uint64_t>(line.cents) * static_cast<uint64_t>(line.quantity);
    // Goods show their count and charges are indented instead. Two teas at 450 cents give "2 × Tea
    // 9.00 CAD": the price is that of the whole line.
    const auto lead = line.goods ? fmt::format("{} × ", line.quantity) : "    ";
    return fmt::format("{}{}  {}\n", lead, line.name, format_money(static_cast<int64_t>(cents), currency));
}

std::string write_body(const OrderWords& words, OrderMailEvent event, const MailedOrder& mailed,
                       std::string_view shop) {
    const auto& order = mailed.order;
    // The pattern is our own text and the name only an argument, so braces in a name are printed
    // as they are.
    auto body = fmt::format(fmt::runtime(words.greeting), order.buyer.name);
    append(body, "\n\n", event_words(words, event, order).sentence, "\n\n");
    // The editor's note belongs to a stage, so the mails about receiving and paying leave it out.
    const bool is_new_stage = event != OrderMailEvent::Received && event != OrderMailEvent::Paid;
    if (is_new_stage && !mailed.note.empty()) append(body, mailed.note, "\n\n");

    for (const auto& line : order.lines) body += write_line(line, order.currency);
    append(body, words.total, ": ", format_money(order.cents, order.currency), "\n");

    const auto& how = order.buyer.how;
    // An order with an empty `how` gets neither line.
    if (how == "pickup") append(body, words.pick_up, "\n");
    if (how == "delivery") append(body, words.deliver_to, ": ", order.buyer.address, "\n");

    if (!order.back.empty()) {
        // A page that already has a query is continued with `&`: "/shop?lang=zh" becomes
        // "/shop?lang=zh&qel_track=17.abc", while "/shop" gets a `?`.
        body += fmt::format("\n{}:\n{}{}qel_track={}\n", words.follow, order.back, order.back.contains('?') ? '&' : '?',
                            tracking_code(order));
    }
    append(body, "\n", shop, "\n");
    return body;
}

}  // namespace

// Each stage is listed and there is no default, so a compiler that warns about missing enum values
// points here when a stage is added.
std::optional<OrderMailEvent> stage_mail_event(OrderStage stage) {
    switch (stage) {
        case OrderStage::Ready: return OrderMailEvent::Ready;
        case OrderStage::Out: return OrderMailEvent::Out;
        case OrderStage::Done: return OrderMailEvent::Done;
        case OrderStage::Received:
        case OrderStage::Preparing: break;
    }
    return std::nullopt;
}

void mail_order_status(AppState& state, std::string_view site, int64_t order_id, OrderMailEvent event) {
    if (!mail_enabled(state)) return;
    const auto db = site_db(state, site);
    const auto stored = order_row(*db, {.site = std::string(site), .id = order_id});
    // The first test is for a failed read, the second for an order that isn't there.
    if (!stored || !*stored) return;
    MailedOrder mailed{.order = order_from_row(**stored), .note = (*stored)->note};
    const auto& order = mailed.order;
    const auto& address = order.buyer.email;
    if (address.empty()) return;
    // Kept at placement, but the site may have moved since, or the order come from a version that kept any page.
    mailed.order.back = page_for_buyer(state, *db, site, order.back);

    const auto& words = mail_language(order.buyer.lang) == Language::Chinese ? chinese : english;
    // The shop's name serves as sender, in the subject and as the last line of the body.
    const auto shop = shop_sender(state, site);
    send_mail(state, {.to = address,
                      .from_name = shop.name,
                      .reply_to = shop.reply_to,
                      .subject = fmt::format(fmt::runtime(event_words(words, event, order).subject),
                                             fmt::arg("id", order.key.id), fmt::arg("shop", shop.name)),
                      .body = write_body(words, event, mailed, shop.name)});
}

}  // namespace quenro::shop
