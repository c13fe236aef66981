#include "features/shop/checkout.h"

#include <chrono>
#include <limits>
#include <string>
#include <utility>

#include <fmt/core.h>

#include "app/notify.h"
#include "app/sites.h"
#include "base/crypto.h"
#include "base/log.h"
#include "base/wakeup.h"
#include "db/users.h"
#include "features/shop/card_payment.h"
#include "features/shop/held_stock.h"
#include "features/shop/order_mail.h"
#include "features/shop/shop.h"
#include "features/shop/shop_pages.h"

namespace quenro::shop {
namespace {

constexpr auto pause_between_passes = std::chrono::seconds(60);
// Stripe lets a session expire after one day.
constexpr int64_t seconds_followed = 3 * seconds_per_day;
// Twice what the two requests that start a payment may take together.
constexpr int64_t most_seconds_starting = 3600;

FileStamp stamp_of_file(const Path& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    const auto size = error ? 0 : std::filesystem::file_size(file, error);
    return error ? FileStamp{} : FileStamp{.written = written, .size = size};
}

// The database and its log, which takes every commit until it is copied in.
std::array<FileStamp, 2> stamp_of(const Path& database) {
    return {stamp_of_file(database), stamp_of_file(Path(database.native() + "-wal"))};
}

// A payment stays made when the owner moves the order on, to "done" or, after a refund, to "cancelled".
bool is_paid(const StoredOrder& order) {
    return order.settled == 1 || order.status == OrderStatus::Paid;
}

// The order is as it was, so a later pass comes back to it.
void log_if_failed(const OrderKey& key, const DbResult<>& change) {
    if (!change) log_failure("couldn't update order {} of {}: {}", key.id, key.site, change.error().message);
}

DbResult<> settle_order(AppState& state, DesignerDb& db, const Order& order) {
    if (!TRY(mark_order_paid(db, order.key))) return {};

    const auto& [site, number] = order.key;
    mail_order_status(state, site, number, OrderMailEvent::Paid);
    const auto text = fmt::format("Order #{} PAID: {}", number, describe_order(order));
    notify_owner(state, site, {.title = fmt::format("Order #{} paid", number), .text = text});
    return {};
}

DbResult<> cancel_expired_order(DesignerDb& db, const OrderKey& key) {
    return db.transaction([&]() -> DbResult<> {
        if (!TRY(cancel_unpaid_order(db, key))) return {};
        return release_order_stock(db, key);
    });
}

// Nobody knows whether it was paid, so it keeps its status, for the owner to look into.
DbResult<> release_overdue_order(DesignerDb& db, const OrderKey& key) {
    return db.transaction([&]() -> DbResult<> {
        const auto order = TRY(order_row(db, key));
        if (!order || order->status != OrderStatus::AwaitingPayment) return {};
        return release_order_stock(db, key);
    });
}

// Null when Stripe can't be asked or doesn't answer.
Task<json::Value> fetch_session(AppState& state, std::string_view site, std::string id) {
    // Stripe isn't asked, and the order keeps its status for the next look.
    const auto credentials = shop_stripe_account(state, site).value_or(std::nullopt);
    if (!credentials || !is_session_id(id)) co_return nullptr;

    auto request = stripe_v1_request(state, *credentials, "checkout/sessions/" + id);
    request.stop = state.stopping.get_token();
    co_return (co_await ask_stripe(state, std::move(request))).value_or(nullptr);
}

// Brings the order in line with what Stripe says, and tells whether it is paid. Any number of these may race.
Task<bool> check_order_payment(AppState& state, DesignerDb& db, const OrderKey& key) {
    const auto stored = order_row(db, key).value_or(std::nullopt);
    if (!stored) co_return false;
    if (is_paid(*stored)) co_return true;

    const auto session = co_await fetch_session(state, key.site, stored->stripe);
    if (session["payment_status"] == "paid") {
        log_if_failed(key, settle_order(state, db, order_from_row(*stored)));
        co_return true;
    }
    if (session["status"] == "expired") log_if_failed(key, cancel_expired_order(db, key));
    co_return false;
}

// The site's first page where it is published here; elsewhere the server's own, since the shop's is unknown.
std::string shop_page(AppState& state, DesignerDb& db, std::string_view site) {
    // A link only: where the shop can't be read, the server's own first page.
    const auto shop = published_shop(state, db, site).value_or(std::nullopt);
    return shop ? first_page(state, *shop) : "/";
}

// Where Stripe sends the buyer after paying.
Task<Reply> get_order_paid(AppState& state, const Request& request) {
    const auto key = requested_order(request);
    const auto db = site_db(state, key.site);
    const auto found = order_row(*db, key);
    if (!found) {
        log_failure("couldn't read order {} of {}: {}", key.id, key.site, found.error().message);
        co_return refuse_failed(found.error(), "couldn't read the order: ");
    }
    const auto& stored = *found;
    if (!stored) co_return text_response(404, "no such order");

    // Anyone can guess an order's number. Only its buyer knows the session, and so may learn how it went and be led
    // back to the page they came from.
    const auto session = request.query_value("s").value_or("");
    if (!is_session_id(session) || !secrets_equal(session, stored->stripe)) {
        co_return redirect_response(303, shop_page(state, *db, key.site));
    }
    bool paid = is_paid(*stored);
    if (!paid) paid = co_await check_order_payment(state, *db, key);

    const auto order = order_from_row(*stored);
    const auto back = page_for_buyer(state, *db, key.site, order.back);
    if (back.empty()) co_return redirect_response(303, "/");
    co_return redirect_response(303, fmt::format("{}{}qel_paid={:d}&qel_track={}", back, back.contains('?') ? '&' : '?',
                                                 paid, tracking_code(order)));
}

}  // namespace

void undo_interrupted_orders(DesignerDb& db) {
    undo_unstarted_payments(db, std::numeric_limits<int64_t>::max());
}

Task<> check_open_payments(AppState& state) {
    QuietDesigners none;
    co_await check_open_payments(state, none);
}

Task<> check_open_payments(AppState& state, QuietDesigners& quiet) {
    for (const auto& user : all_users(state.core_db)) {
        // Taken before the look, so that a write during the look changes it.
        const auto stamp = stamp_of(state.designers.database_file_of(user.name));
        const auto known = quiet.find(user.name);
        if (known != quiet.end() && known->second == stamp) continue;

        const auto db = designer_db(state, user.name);
        // These are left over when undoing them failed too, as on a full disk.
        undo_unstarted_payments(*db, now_secs() - most_seconds_starting);
        const auto payments = open_payments(*db, now_secs() - seconds_followed);
        for (const auto& [order, is_overdue] : payments) {
            const bool paid = co_await check_order_payment(state, *db, order);
            if (state.stopping.stop_requested()) co_return;
            if (is_overdue && !paid) log_if_failed(order, release_overdue_order(*db, order));
        }
        const bool is_quiet = payments.empty() && starting_payments(*db, std::numeric_limits<int64_t>::max()).empty();
        if (is_quiet) {
            quiet.insert_or_assign(user.name, stamp);
        } else if (known != quiet.end()) {
            quiet.erase(known);
        }
    }
}

Task<> follow_checkout(AppState& state) {
    QuietDesigners quiet;
    while (co_await sleep_for(pause_between_passes, state.stopping.get_token()) == Woken::TimedOut) {
        co_await check_open_payments(state, quiet);
    }
}

void add_checkout_routes(Router& routes) {
    routes.get("/api/order/{site}/paid", get_order_paid);
}

}  // namespace quenro::shop
