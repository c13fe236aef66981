/*
 * Serves orders after they are placed: editors list them and change their status, stage and note,
 * and buyers follow theirs with a tracking code. A cancellation gives the stock back in the same
 * transaction, and a new stage may send the customer a mail. The editors' routes check rights on
 * the site; the buyer's route checks the order's own secret.
 */
#include <optional>
#include <string_view>

#include "app/access.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "base/crypto.h"
#include "base/text.h"
#include "db/orders.h"
#include "db/records.h"
#include "features/shop/held_stock.h"
#include "features/shop/order_mail.h"
#include "features/shop/shop.h"
#include "features/shop/stripe.h"

namespace quenro::shop {
namespace {

// A longer note is cut, not refused.
constexpr size_t most_note_chars = 300;

// Whoever has the tracking code sees this, but not how to reach the buyer.
json::Value tracked_view(const StoredOrder& order) {
    // The stored customer also holds the email, phone and address, so fields are picked one by
    // one. Whatever is added here can be read by anyone with the link.
    return json::Object{
        {"id", order.id},
        {"time", order.time},
        {"lines", order.lines},
        {"cents", order.cents},
        {"currency", order.currency},
        {"status", order.status.text},
        {"stage", order.stage.text},
        {"tnote", order.note},
        {"staged", order.staged},
        {"how", order.customer["how"]},
        {"name", order.customer["name"]},
    };
}

Reply get_orders(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    TRY(require_site_editor(state, request.headers, site));

    json::Object answer;
    answer.set("orders", TRY(newest_orders(*site_db(state, site), site)));
    // The page learns only whether there is an account, not which.
    answer.set("stripe", TRY(shop_stripe_account(state, site)).has_value());
    return json_reply(std::move(answer));
}

// Taking a cancellation back doesn't take the stock again: the pieces may have been sold since.
DbResult<> change_status(DesignerDb& db, const OrderKey& key, OrderStatus status) {
    // The status and the stock change together or not at all. Cancelling twice is harmless to the
    // count, since `release_order_stock` gives back only what is still held.
    return db.transaction([&]() -> DbResult<> {
        TRY(set_order_status(db, key, status));
        if (status == OrderStatus::Cancelled) TRY(release_order_stock(db, key));
        return {};
    });
}

Reply post_order_status(AppState& state, const Request& request) {
    const OrderKey key{.site = request.path_text("site"), .id = TRY(request.path_integer("id"))};
    const auto body = TRY(json_body(request));
    TRY(require_site_editor(state, request.headers, key.site));
    const auto db = site_db(state, key.site);

    // Status, stage and note are each optional: one that is missing or isn't text stays as it was.
    if (const auto name = body["status"].as_string()) {
        const auto status = enum_named<OrderStatus>(*name);
        if (!status) return error_reply(400, "new, paid, done or cancelled");
        TRY(change_status(*db, key, *status));
    }

    const auto stage_name = body["stage"].as_string();
    const auto stage = stage_name ? enum_named<OrderStage>(*stage_name) : std::nullopt;
    // Tells a stage that wasn't sent, which is fine, from one whose name is unknown.
    if (stage_name && !stage) return error_reply(400, "received, preparing, ready, out or done");

    // The note comes first, since the mail about the stage quotes it.
    if (const auto note = body["note"].as_string()) TRY(set_order_note(*db, key, take_chars(*note, most_note_chars)));
    // A mail goes out only if `set_order_stage` returns true and the stage has an event.
    // `mail_order_status` reads the order again, so it has to come after both writes.
    if (stage && TRY(set_order_stage(*db, key, *stage))) {
        if (const auto event = stage_mail_event(*stage)) mail_order_status(state, key.site, key.id, *event);
    }
    return ok_reply();
}

Reply get_order_track(AppState& state, const Request& request) {
    const auto key = requested_order(request);
    const auto token = request.query_value("k").value_or("");
    const auto order = TRY(order_row(*site_db(state, key.site), key));
    // A missing code, an unknown order and a wrong code get the same answer. The check for an
    // empty code keeps an order stored without a secret from opening to a request without one.
    if (token.empty() || !order || !secrets_equal(token, order->track)) return error_reply(200, "No such order.");
    return json_reply(tracked_view(*order));
}

}  // namespace

// The plural path is for editors, the singular one for buyers.
void add_order_handling_routes(Router& routes) {
    routes.get("/api/orders/{site}", get_orders);
    routes.post("/api/orders/{site}/{id}", post_order_status);
    routes.for_visitors().get("/api/order/{site}/track", get_order_track);
}

}  // namespace quenro::shop
