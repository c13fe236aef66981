/*
 * Turns a visitor's cart into a stored order. The request is read, priced and checked against the
 * shop's settings before anything is written; then the stock is held and the order inserted in one
 * transaction. After that the path splits: a shop without card credentials announces the order at
 * once, while one with them gets a payment page for the buyer. Refusals come back as error values,
 * and the fault they carry decides the HTTP status at the end.
 */
#include <string>
#include <utility>

#include <fmt/core.h>

#include "app/limits.h"
#include "app/names.h"
#include "app/notify.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "base/crypto.h"
#include "base/log.h"
#include "base/text.h"
#include "db/projects.h"
#include "db/shop_customers.h"
#include "features/shop/card_payment.h"
#include "features/shop/cart.h"
#include "features/shop/held_stock.h"
#include "features/shop/money.h"
#include "features/shop/order_mail.h"
#include "features/shop/shop.h"
#include "features/shop/shop_pages.h"
#include "features/shop/shop_settings.h"
#include "json/writer.h"

namespace quenro::shop {
namespace {

constexpr size_t tracking_token_chars = 16;

// Refuses a delivery without an address, an order without a name, and one with neither email nor
// phone; one of the two is enough. A `how` that is neither "pickup" nor "delivery" is kept as an
// empty text.
Result<Buyer> read_buyer(const json::Value& body) {
    const auto how = body["how"].string_or();
    Buyer buyer{
        .name = json_text_field(body, "name", 80),
        .email = json_text_field(body, "email", 120),
        .phone = json_text_field(body, "phone", 40),
        .note = json_text_field(body, "note", 1000),
        .how = is_one_of(how, {"pickup", "delivery"}) ? how : "",
        .address = json_text_field(body, "address", 300),
        .lang = json_text_field(body, "lang", 5),
    };

    if (how == "delivery" && buyer.address.empty()) return fail("Where should it go? Please give an address.");
    const bool can_be_reached = !buyer.email.empty() || !buyer.phone.empty();
    if (buyer.name.empty() || !can_be_reached) return fail("A name, and an email or phone, please.");
    return buyer;
}

// We add a query to this address and redirect to it: a fragment would swallow the one, a line break split the other.
std::string read_back_address(const json::Value& body) {
    // Only a web address is kept, cut at the first "#" or line break: one that ends in
    // `shop?x=1#cart` is kept up to `shop?x=1`. Anything else becomes empty, which means no page
    // to return to.
    const auto back = json_text_field(body, "back", 500);
    return is_web_address(back) ? std::string(before_any(back, "#\n")) : "";
}

Result<void> check_shop_rules(const ShopSettings& settings, const PricedCart& cart, std::string_view how) {
    if (how == "pickup" && !settings.offers_pickup) {
        return fail("This shop doesn't do pick-up; please choose delivery.");
    }
    if (how == "delivery" && !settings.offers_delivery) {
        return fail("This shop doesn't deliver; please choose pick-up.");
    }
    // The minimum is held against the goods alone, before fee and taxes. With a minimum of 2000
    // cents, goods for 1900 are refused even if a delivery fee of 500 would lift the total above
    // it.
    if (cart.subtotal < settings.minimum_order) {
        return fail(fmt::format("The smallest order here is {}.", format_money(settings.minimum_order, cart.currency)));
    }
    return {};
}

// The whole order, but for its number.
OrderResult<Order> draw_up_order(DesignerDb& db, const std::string& site, const json::Value& body) {
    // The buyer's details come first, as they need no database, so an incomplete form is refused
    // before the cart is priced.
    auto buyer = TRY(read_buyer(body));
    auto cart = TRY(price_cart(db, site, body["items"]));
    const auto settings = load_shop_settings(db, site);
    if (!settings) return order_read_failed(site, settings.error());
    TRY(check_shop_rules(*settings, cart, buyer.how));

    // The total grows charge by charge through `add_cents`, whose failure ends the order. Goods
    // for 5000, a fee of 500 and a tax of 10% on both give 5000 + 500 + 550 = 6050. Each charge
    // also becomes a line of the order, with `goods` empty to tell it from a thing sold.
    int64_t total = cart.subtotal;
    for (const auto& charge : order_charges(*settings, cart.subtotal, buyer.how)) {
        total = TRY(add_cents(total, charge.cents));
        cart.lines.push_back({.name = charge.label, .cents = charge.cents, .goods = std::nullopt});
    }
    // Buyer and cart are moved from only here, after the rules and charges above have read them.
    // The key still lacks its `id`, which `place_order` fills in from `keep_order`.
    return Order{
        .key = {.site = site},
        .buyer = std::move(buyer),
        .lines = std::move(cart.lines),
        .cents = total,
        .currency = std::move(cart.currency),
        .back = read_back_address(body),
        .track = random_token().substr(0, tracking_token_chars),
    };
}

// The shop may have been deleted since the cart was priced, and its id be taken by a new project, which must not find
// the order among its own. Asked in the order's own transaction, a delete either comes first or takes the order along.
OrderResult<void> take_order(DesignerDb& db, std::string_view site, std::span<const OrderLine> lines) {
    const auto exists = project_exists(db, site);
    if (!exists) return order_read_failed(site, exists.error());
    if (!*exists) return fail("no such shop");
    return hold_order_stock(db, site, lines);
}

// Takes the stock and stores the order, both or neither, and gives its number. Orders that come meanwhile are
// committed with it.
OrderResult<int64_t> keep_order(DesignerDb& db, const Order& order, int64_t customer_id, Payment payment) {
    // The JSON texts are written before the transaction begins, so that inside it only database
    // work is left.
    const NewOrder row{
        .site = order.key.site,
        .customer = json::write(buyer_json(order.buyer)),
        .lines = json::write(lines_json(order.lines)),
        .cents = order.cents,
        .currency = order.currency,
        .back = order.back,
        .customer_id = customer_id,
        .track = order.track,
        .payment = payment,
    };

    // Kept outside the lambda because the transaction's own result carries a plain error, without
    // the fault that an `OrderError` has. Inside, `TRY(taken)` makes the transaction fail, so
    // nothing is stored; outside, the same value is returned with its fault intact.
    OrderResult<void> taken;
    const auto number = db.grouped([&]() -> Result<int64_t> {
        taken = take_order(db, row.site, order.lines);
        TRY(taken);
        return TRY(insert_order(db, row));
    });
    // Must come before `number` is looked at. A refusal such as "no such shop" makes `number` an
    // error too, and would otherwise be logged as a storage failure and hidden behind
    // `order_not_kept`.
    TRY(taken);
    if (number) return number;

    log_failure("couldn't keep an order of {}: {}", row.site, number.error().message);
    return order_not_kept();
}

// The leading line break puts the handover on its own line in the owner's message; an order
// without a chosen way adds no line.
std::string describe_handover(const Buyer& buyer) {
    if (buyer.how == "pickup") return "\nPick-up";
    if (buyer.how == "delivery") return "\nDeliver to: " + buyer.address;
    return "";
}

// Needs the number that `keep_order` gave, as both the notification and the mail name the order by
// it. `place_order` calls it only for orders paid at the shop.
void announce_order(AppState& state, const Order& order) {
    const auto& [site, number] = order.key;
    notify_owner(state, site, [&]() -> Notification {
        const auto text = fmt::format("Order #{}: {}{}\n{}", number, describe_order(order),
                                      describe_handover(order.buyer), order.buyer.note);
        return {.title = fmt::format("New order #{}", number), .text = text};
    });
    mail_order_status(state, site, number, OrderMailEvent::Received);
}

// Answers with the order's `number` and `track`, and then either `ok` for an order that is
// complete or `pay` for one that goes on to card payment.
Task<OrderResult<json::Object>> place_order(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    if (!valid_id(site)) co_return fail("no such shop");
    const auto body = visitor_body(request);

    const auto db = site_db(state, site);
    auto order = CO_TRY(draw_up_order(*db, site, body));
    // Asked only once the order has been drawn up, so a form sent back for a missing name or
    // address never reaches the limit.
    if (too_many_tries(state, limits::orders, request.headers, site)) {
        co_return std::unexpected(
            OrderError({"Too many orders from here for this shop; try again in an hour."}, Fault::TooMany));
    }
    // Until here `back` was only checked for its form. It has to be settled before `keep_order`,
    // which stores it with the order.
    order.back = page_for_buyer(state, *db, site, order.back);
    const auto found_customer = shop_customer_by_token(*db, site, body["ct"].string_or());
    if (!found_customer) co_return order_read_failed(site, found_customer.error());
    auto customer = *found_customer;
    // A shop that takes cards is never taken for one that doesn't.
    const auto found_credentials = shop_stripe_account(state, site);
    // The credentials are read before the order is kept, so a failed read ends the request with no
    // stock held and no order stored.
    if (!found_credentials) co_return order_read_failed(site, found_credentials.error());
    auto credentials = *found_credentials;

    order.buyer.has_account = customer.has_value();
    const auto way_to_pay = credentials ? Payment::ByCard : Payment::AtTheShop;
    // A customer id of 0 stands for a buyer without an account. From here on the order has its
    // number, which the answer, the announcement and the payment rely on.
    order.key.id = CO_TRY(keep_order(*db, order, customer ? customer->id : 0, way_to_pay));
    // Built before the order is moved into `payment` below, since both members are read from it.
    json::Object answer{{"number", order.key.id}, {"track", tracking_code(order)}};

    if (!credentials) {
        announce_order(state, order);
        answer.set("ok", true);
        co_return answer;
    }

    // A local of this coroutine, so it lives until the awaited call has finished.
    const CardPayment payment{
        .order = std::move(order),
        .customer = std::move(customer),
        .credentials = std::move(*credentials),
        .buyer_left = request.hung_up,
    };
    const auto page = co_await start_card_payment(state, payment);
    answer.set("pay", CO_TRY(page));
    co_return answer;
}

// The cart's script tells a refusal by its `error`, so the status is 200 for what the buyer can mend.
int refusal_status(Fault fault) {
    // There is no `default`, so that a compiler can warn when a new fault has no status; the last
    // line answers for a value outside the enum.
    switch (fault) {
        case Fault::Buyers: return 200;
        case Fault::Ours: return 500;
        case Fault::TooMany: return 429;
    }
    return 500;
}

Task<Reply> post_order(AppState& state, const Request& request) {
    const auto answer = co_await place_order(state, request);
    if (answer) co_return json_reply(*answer);
    co_return json_reply(json::Object{{"error", answer.error().message}}, refusal_status(answer.error().fault));
}

}  // namespace

void add_placement_routes(Router& routes) {
    routes.for_visitors().post("/api/order/{site}", post_order);
}

}  // namespace quenro::shop
