#include "features/shop/card_payment.h"

#include <utility>

#include <fmt/core.h>

#include "app/names.h"
#include "app/sites.h"
#include "base/log.h"
#include "base/text.h"
#include "db/projects.h"
#include "features/shop/held_stock.h"
#include "json/json.h"
#include "site/endpoints.h"

namespace quenro::shop {
namespace {

constexpr std::string_view currencies_without_decimals[] = {
    "bif", "clp", "djf", "gnf", "jpy", "kmf", "krw", "mga", "pyg", "rwf", "vnd", "vuv", "xaf", "xof", "xpf",
};
constexpr std::string_view currencies_with_three_decimals[] = {"bhd", "jod", "kwd", "omr", "tnd"};

struct CheckoutSession {
    std::string id;
    std::string page;
};

// We keep hundredths of every currency, while Stripe counts in each one's smallest unit.
Result<int64_t> unit_amount(int64_t cents, std::string_view currency) {
    if (is_one_of(currency, currencies_without_decimals)) return (cents / 100) + (cents % 100 / 50);
    if (is_one_of(currency, currencies_with_three_decimals)) return add_cents(0, cents, 10);
    return cents;
}

// Where the site's published pages reach this server; empty when they don't.
DbResult<std::string> site_base_address(DesignerDb& db, std::string_view site) {
    return std::string(server_address(TRY(project_summary(db, site)).forms_url));
}

Task<Result<json::Value>> post_to_stripe(AppState& state, const CardPayment& payment, std::string_view path,
                                         const TextPairs& form) {
    auto request = stripe_v1_post(state, payment.credentials, path, form);
    request.stop = payment.buyer_left;
    return ask_stripe(state, std::move(request));
}

TextPairs customer_form(const ShopCustomer& customer) {
    TextPairs form = {
        {"name", customer.name},
        {"email", customer.email},
        {"metadata[quenro_customer]", std::to_string(customer.id)},
    };
    if (!customer.phone.empty()) form.emplace_back("phone", customer.phone);
    return form;
}

// Stripe's id of a signed-in customer, which lets it offer their saved cards. The payment can do without.
Task<std::optional<std::string>> stripe_customer_id(AppState& state, DesignerDb& db, const CardPayment& payment) {
    if (!payment.customer) co_return std::nullopt;
    const auto& customer = *payment.customer;
    const auto mode = stripe_mode(payment.credentials);
    const auto stored = customer_stripe(db, customer.id, mode);
    // One that can't be read isn't replaced: the payment goes on without it.
    if (!stored) co_return std::nullopt;
    if (auto known = *stored; known && known->starts_with("cus_")) co_return known;

    const auto answer = co_await post_to_stripe(state, payment, "customers", customer_form(customer));
    if (!answer || !(*answer)["id"].is_string()) co_return std::nullopt;

    auto id = (*answer)["id"].string_or();
    // At worst the next order makes another Stripe customer.
    (void)set_customer_stripe(db, customer.id, mode, id);
    co_return id;
}

Result<TextPairs> session_form(const Order& order, const std::string& base_address,
                               const std::optional<std::string>& stripe_customer) {
    const auto number = std::to_string(order.key.id);
    const auto return_page = fmt::format("{}/api/order/{}/paid?o={}", base_address, order.key.site, number);
    TextPairs form = {
        {"mode", "payment"},
        {"success_url", return_page + "&s={CHECKOUT_SESSION_ID}"},
        {"cancel_url", order.back.empty() ? base_address : order.back},
        {"client_reference_id", number},
        {"metadata[order]", number},
    };

    if (stripe_customer) {
        form.emplace_back("customer", *stripe_customer);
        form.emplace_back("saved_payment_method_options[payment_method_save]", "enabled");
    } else if (!order.buyer.email.empty()) {
        form.emplace_back("customer_email", order.buyer.email);
    }

    const auto currency = ascii_lower(order.currency);
    for (size_t index = 0; const auto& line : order.lines) {
        const auto item = fmt::format("line_items[{}]", index++);
        const auto amount = TRY(unit_amount(line.cents, currency));
        form.emplace_back(item + "[quantity]", std::to_string(line.quantity));
        form.emplace_back(item + "[price_data][currency]", currency);
        form.emplace_back(item + "[price_data][unit_amount]", std::to_string(amount));
        form.emplace_back(item + "[price_data][product_data][name]", line.name.empty() ? "Item" : line.name);
    }
    return form;
}

Task<Result<CheckoutSession>> create_session(AppState& state, const CardPayment& payment, const TextPairs& form) {
    const auto sent = co_await post_to_stripe(state, payment, "checkout/sessions", form);
    const auto answer = sent.value_or(nullptr);

    // With any other id the payment could be made but never looked up.
    CheckoutSession session{.id = answer["id"].string_or(), .page = answer["url"].string_or()};
    if (is_session_id(session.id) && is_web_address(session.page)) co_return session;

    // Stripe's refusal is the buyer's to read; what went wrong on the way, such as a name that didn't resolve, means
    // nothing to a buyer and goes to the log alone.
    const auto reason = answer["error"]["message"];
    log_failure("Stripe for {}: {}", payment.order.key.site, sent ? json::write(reason) : sent.error().message);
    co_return fail(fmt::format("Payment couldn't start ({}).", reason.string_or("Stripe didn't answer")));
}

Task<Result<std::string>> open_checkout(AppState& state, DesignerDb& db, const CardPayment& payment) {
    const auto& order = payment.order;
    const auto base_address = CO_TRY(site_base_address(db, order.key.site));
    if (base_address.empty()) co_return fail("This shop isn't set up for payments yet.");

    const auto stripe_customer = co_await stripe_customer_id(state, db, payment);
    const auto form = CO_TRY(session_form(order, base_address, stripe_customer));
    auto made = co_await create_session(state, payment, form);
    auto session = CO_TRY(std::move(made));

    if (!set_order_awaiting_payment(db, order.key, session.id).value_or(false)) co_return order_not_kept();
    co_return std::move(session.page);
}

// An order whose status the owner has changed in the meantime is in the owner's hands, and stays.
void undo_order(DesignerDb& db, const OrderKey& key) {
    const auto undone = db.transaction([&]() -> DbResult<> {
        if (!TRY(clear_order_starting(db, key))) return {};
        const auto order = TRY(order_row(db, key));
        if (!order || order->status != OrderStatus::New) return {};
        TRY(release_order_stock(db, key));
        return delete_order(db, key);
    });
    if (!undone) log_failure("couldn't undo order {} of {} yet: {}", key.id, key.site, undone.error().message);
}

}  // namespace

Task<Result<std::string>> start_card_payment(AppState& state, const CardPayment& payment) {
    const auto db = site_db(state, payment.order.key.site);
    auto page = co_await open_checkout(state, *db, payment);
    if (!page) undo_order(*db, payment.order.key);
    co_return page;
}

void undo_unstarted_payments(DesignerDb& db, int64_t placed_before) {
    for (const auto& order : starting_payments(db, placed_before)) undo_order(db, order);
}

}  // namespace quenro::shop
