/*
 * Runs the accounts that customers have at a shop: joining, signing in and out, showing their
 * details and orders, and deleting the account. Joining and signing in both end in
 * `issue_shop_token`, and the token in that reply comes back as `t` in later requests, where
 * `require_customer` turns it into a customer. Passwords are hashed and checked in awaited steps
 * outside a transaction, so whatever was read before such a step may have changed after it. That
 * is why the writes that follow have transactions of their own.
 */
#include "features/shop/customers.h"

#include "app/known_browsers.h"
#include "app/limits.h"
#include "app/names.h"
#include "app/passwords.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "app/visitor_tokens.h"
#include "base/crypto.h"
#include "base/text.h"
#include "db/orders.h"
#include "features/shop/shop.h"

namespace quenro::shop {
namespace {

constexpr size_t longest_email = 120;
constexpr size_t longest_name = 80;
constexpr size_t longest_phone = 40;

// Unlike `json_text_field`, it drops line feeds too.
std::string shop_text_field(const json::Value& body, std::string_view key, size_t most_chars) {
    const auto text = body[key].as_string().value_or("");
    // Control characters go before the cut, so they don't use up the limit: 80 letters and a tab
    // still give all 80 letters of a name.
    return take_chars(filter_chars(text, [](char32_t c) { return !is_control(c); }), most_chars);
}

Checked<ShopCustomer> read_new_customer(const json::Value& body) {
    ShopCustomer customer{
        .name = shop_text_field(body, "name", longest_name),
        .email = to_lower(shop_text_field(body, "email", longest_email)),
        .phone = shop_text_field(body, "phone", longest_phone),
    };
    // A missing email reads as empty and is refused here, before the name is looked at.
    if (!customer.email.contains('@') || !customer.email.contains('.')) return error_reply(400, "Your email, please.");
    if (customer.name.empty()) return error_reply(400, "Your name, please.");
    return customer;
}

json::Object details_of(const ShopCustomer& customer) {
    return {{"name", customer.name}, {"email", customer.email}, {"phone", customer.phone}};
}

Checked<ShopCustomer> require_customer(DesignerDb& db, std::string_view site, std::string_view token) {
    auto customer = TRY(shop_customer_by_token(db, site, token));
    if (!customer) return error_reply(401, "Sign in again, please.");
    return std::move(*customer);
}

// The account that has this address and password. Nothing comes a second late.
Task<DbResult<std::optional<ShopCredentials>>> check_credentials(AppState& state, std::string_view site,
                                                                 std::string_view email, std::string_view password) {
    // An unknown address and a wrong password end in the same pause and the same empty result, so
    // a caller can't tell them apart. A failed read returns at once as an error instead.
    auto account = CO_TRY(shop_customer_by_email(*site_db(state, site), site, email));
    if (account && co_await check_password(state, password, account->hash)) co_return account;
    co_await pause_after_wrong_guess(state);
    co_return std::nullopt;
}

// Stores the account and its first token together: if the token can't be stored, the account isn't
// kept either. `customer` is a copy, because its id is filled in here.
Reply open_account(DesignerDb& db, std::string_view site, ShopCustomer customer, std::string_view hash) {
    return db.transaction([&]() -> Reply {
        const auto added = insert_shop_customer(db, site, customer, hash);
        // The insert itself reports a taken address. A lookup beforehand would let two sign-ups at
        // the same moment both pass it. Other failures go on to the `TRY` below.
        if (!added && added.error().is_unique_violation) {
            return error_reply(409, "There is already an account with that email: sign in instead.");
        }
        customer.id = TRY(added);
        return issue_shop_token(db, customer);
    });
}

Task<Reply> post_shop_join(AppState& state, const Request& request) {
    const auto site = CO_TRY(shop_site(request));
    const auto db = site_db(state, site);
    if (!CO_TRY(project_name(*db, site))) co_return error_reply(404, "no such shop");
    // Counted before the fields are read and the password is hashed, so a sign-up that is refused
    // further down counts as well.
    CO_TRY(count_try(state, limits::shop_sign_ups, request.headers, site));

    const auto body = visitor_body(request);
    const auto customer = CO_TRY(read_new_customer(body));
    const auto password = CO_TRY(new_site_password(body));
    const auto hash = co_await make_password_hash(state, password);
    auto opened = open_account(*db, site, customer, hash);
    // Only whether the browser is known next time.
    const auto account =
        opened ? shop_customer_by_email(*db, site, customer.email).value_or(std::nullopt) : std::nullopt;
    // `open_account` set the id on its own copy, so the account is looked up again to learn it. A
    // failed lookup counts as no account: the customer has joined by then and still gets the
    // token.
    if (account) {
        remember_browser_on_page(state, *opened, request.headers, shop_browser(site, account->customer.id), "");
    }
    co_return opened;
}

// One answer for an unknown shop, an unknown email and a wrong password, so that it doesn't tell
// which of them it was.
std::unexpected<ErrorReply> refuse_sign_in() {
    return error_reply(401, "That email or password isn't right.");
}

// The second half of signing in, after `check_credentials`. It reads the account again and stores
// the token in one transaction, so no change of password fits in between. An account that was
// deleted during the check is refused too.
Reply admit_customer(DesignerDb& db, std::string_view site, const ShopCredentials& checked) {
    return db.transaction([&]() -> Reply {
        // A reset shuts out whoever knew the old password, also while it was being checked.
        const auto current = TRY(shop_customer_by_email(db, site, checked.customer.email));
        if (!current || current->hash != checked.hash) return refuse_sign_in();
        return issue_shop_token(db, current->customer);
    });
}

Task<Reply> post_shop_login(AppState& state, const Request& request) {
    const auto site = CO_TRY(shop_site(request));
    const auto db = site_db(state, site);
    // Nothing is counted at a shop that doesn't exist, so that made-up shops fill no table.
    if (!CO_TRY(project_name(*db, site))) {
        // Waits and answers just as for a wrong password.
        co_await pause_after_wrong_guess(state);
        co_return refuse_sign_in();
    }
    const auto body = visitor_body(request);
    const auto email = typed_email(body);
    const auto named = CO_TRY(shop_customer_by_email(*db, site, email));
    // A page on the shop's own domain sends the mark that it keeps, since our cookie doesn't come back to it.
    const auto carried_mark = body["mark"].string_or();
    // Only wrong guesses count, so that customers who share a network all get in.
    auto counted = CO_TRY(co_await begin_password_try(
        state, request.headers,
        {.realm = "shop " + site,
         .typed = email,
         .account = named ? std::optional(shop_browser(site, named->customer.id)) : std::nullopt,
         .carried_mark = carried_mark}));

    // From here on, a return before `succeeded` leaves the try without a success. That holds for a
    // wrong password, and also for one that was replaced while it was being checked.
    const auto account = CO_TRY(co_await check_credentials(state, site, email, body["password"].string_or()));
    if (!account) co_return refuse_sign_in();
    auto admitted = admit_customer(*db, site, *account);
    if (!admitted) co_return admitted;
    // Comes after `admit_customer`, since a matching password alone doesn't mean that the customer
    // got in.
    counted.succeeded();
    remember_browser_on_page(state, *admitted, request.headers, shop_browser(site, account->customer.id), carried_mark);
    co_return admitted;
}

Reply post_shop_logout(AppState& state, const Request& request) {
    const auto token = visitor_body(request)["t"].string_or();
    TRY(revoke_visitor_token(state, request.path_text("site"), token, delete_shop_token));
    return ok_reply();
}

Reply get_shop_me(AppState& state, const Request& request) {
    const auto site = TRY(shop_site(request));
    const auto db = site_db(state, site);
    // A missing `t` is looked up as an empty token.
    const auto customer = TRY(require_customer(*db, site, request.query_value("t").value_or("")));
    return json_reply(
        json::Object{{"me", details_of(customer)}, {"orders", TRY(orders_of_customer(*db, site, customer.id))}});
}

// The token says who is asking, but deleting takes the password as well, so a page left signed in
// isn't enough. The hash isn't part of `ShopCustomer`, so `check_credentials` reads the account
// again by its email.
Task<Reply> post_shop_delete(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    const auto body = visitor_body(request);
    const auto db = site_db(state, site);
    const auto customer = CO_TRY(require_customer(*db, site, body["t"].string_or()));

    if (!CO_TRY(co_await check_credentials(state, site, customer.email, body["password"].string_or()))) {
        co_return error_reply(401, "That password isn't right.");
    }
    CO_TRY(delete_shop_customer(*db, site, customer.id));
    co_return ok_reply();
}

}  // namespace

// Looks only at the form of the id. Whether there is such a shop is for the caller to ask, as
// joining and signing in do with `project_name`.
Checked<std::string> shop_site(const Request& request) {
    const auto& site = request.path_text("site");
    if (!valid_id(site)) return error_reply(400, "no such shop");
    return site;
}

std::string typed_email(const json::Value& body) {
    return to_lower(trim(body["email"].as_string().value_or("")));
}

// Needs a customer whose id is already set. Call it in the transaction that proves or changes the
// account, so that a token is kept only if the rest is. The token is stored before it is put in
// the reply.
Reply issue_shop_token(DesignerDb& db, const ShopCustomer& customer) {
    const auto token = random_token();
    TRY(insert_shop_token(db, token, customer.id));
    return json_reply(json::Object{{"t", token}, {"me", details_of(customer)}});
}

// None of these handlers asks for an editor's rights: each works from the token or the password
// that the visitor sends.
void add_customer_routes(Router& routes) {
    const auto visitors = routes.for_visitors();
    visitors.post("/api/shop/{site}/join", post_shop_join);
    visitors.post("/api/shop/{site}/login", post_shop_login);
    visitors.post("/api/shop/{site}/logout", post_shop_logout);
    visitors.get("/api/shop/{site}/me", get_shop_me);
    visitors.post("/api/shop/{site}/delete", post_shop_delete);
}

}  // namespace quenro::shop
