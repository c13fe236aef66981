/*
 * Keeps the customer accounts of a site's shop, and finds a customer by address, by sign-in token
 * or by reset token. The two kinds of token have tables of their own, keyed by digest and joined
 * back to the account, which is where the site is checked. A reset runs from a row that expires to
 * a new password, which clears the customer's tokens of both kinds. Changes to several tables run
 * in one transaction.
 */
#include "db/shop_customers.h"

#include <fmt/core.h>

#include "base/clock.h"
#include "base/crypto.h"
#include "base/text.h"
#include "db/records.h"

namespace quenro {
namespace {

constexpr int64_t reset_lifetime_seconds = 3600;
constexpr int most_customers_listed = 2000;

// Takes a row of any query here that selects the four fields: a null row is no customer, and a
// further column such as `hash` is skipped.
DbResult<std::optional<ShopCustomer>> read_customer(const json::Value& row) {
    return record_if_any<ShopCustomer>(row);
}

}  // namespace

// The id in `customer` isn't read, as the database gives one. The address is stored as it comes,
// so it must be in lower case already.
DbResult<int64_t> insert_shop_customer(DesignerDb& db, std::string_view site, const ShopCustomer& customer,
                                       std::string_view hash) {
    return db.insert(
        "INSERT INTO shop_customers(site, email, name, phone, hash, created) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
        {site, customer.email, customer.name, customer.phone, hash, now_secs()});
}

DbResult<std::optional<ShopCredentials>> shop_customer_by_email(DesignerDb& db, std::string_view site,
                                                                std::string_view email) {
    const auto row = TRY(db.select_row(
        "SELECT id, name, email, phone, hash FROM shop_customers WHERE site = ?1 AND email = ?2", {site, email}));
    auto customer = TRY(read_customer(row));
    if (!customer) return std::nullopt;
    return ShopCredentials{.customer = std::move(*customer), .hash = row["hash"].string_or()};
}

DbResult<> set_customer_password(DesignerDb& db, int64_t customer_id, std::string_view hash) {
    return db.transaction([&]() -> DbResult<> {
        // The id alone picks the rows, so it must come from a lookup that checked the site.
        // Without the two deletes, a sign-in made with the old password would go on, and a reset
        // link sent earlier could set the password again.
        TRY(db.execute("UPDATE shop_customers SET hash = ?2 WHERE id = ?1", {customer_id, hash}));
        TRY(db.execute("DELETE FROM shop_tokens WHERE customer = ?1", {customer_id}));
        return db.execute("DELETE FROM shop_resets WHERE customer = ?1", {customer_id});
    });
}

DbResult<> delete_shop_customer(DesignerDb& db, std::string_view site, int64_t customer_id) {
    return db.transaction([&]() -> DbResult<> {
        // Orders and chats are let go before the account is deleted, so that none names a customer
        // who is gone; 0 stands for no customer.
        TRY(db.execute("UPDATE orders SET cust = 0 WHERE site = ?1 AND cust = ?2", {site, customer_id}));
        TRY(db.execute("UPDATE chat_people SET cust = 0 WHERE site = ?1 AND cust = ?2", {site, customer_id}));
        return db.execute("DELETE FROM shop_customers WHERE id = ?2 AND site = ?1", {site, customer_id});
    });
}

DbResult<std::optional<ShopCustomer>> shop_customer_by_token(DesignerDb& db, std::string_view site,
                                                             std::string_view token) {
    // An empty token names nobody, and is answered without a digest or a query.
    if (token.empty()) return std::nullopt;
    return read_customer(TRY(db.select_row(R"(
        SELECT c.id, c.name, c.email, c.phone FROM shop_tokens t JOIN shop_customers c ON c.id = t.customer
        WHERE t.token = ?1 AND c.site = ?2)",
                                           {sha256_hex(token), site})));
}

DbResult<> insert_shop_token(DesignerDb& db, std::string_view token, int64_t customer_id) {
    return db.execute("INSERT INTO shop_tokens(token, customer, created) VALUES (?1, ?2, ?3)",
                      {sha256_hex(token), customer_id, now_secs()});
}

DbResult<bool> delete_shop_token(DesignerDb& db, std::string_view token) {
    return TRY(db.change("DELETE FROM shop_tokens WHERE token = ?1", {sha256_hex(token)})) > 0;
}

DbResult<> add_shop_reset(DesignerDb& db, std::string_view token, int64_t customer_id) {
    return db.transaction([&]() -> DbResult<> {
        // One reading of the clock serves both statements. At 10000, rows of any customer that
        // expired before 10000 go, and the new one gets 13600: it is found at 13599 and no longer
        // at 13600.
        const auto now = now_secs();
        TRY(db.execute("DELETE FROM shop_resets WHERE expires < ?1", {now}));
        return db.execute("INSERT INTO shop_resets(token, customer, expires) VALUES (?1, ?2, ?3)",
                          {sha256_hex(token), customer_id, now + reset_lifetime_seconds});
    });
}

DbResult<std::optional<ShopCustomer>> shop_customer_by_reset(DesignerDb& db, std::string_view site,
                                                             std::string_view token) {
    // Finding the customer doesn't use the token up; set_customer_password does that.
    return read_customer(TRY(db.select_row(R"(
        SELECT c.id, c.name, c.email, c.phone FROM shop_resets r JOIN shop_customers c ON c.id = r.customer
        WHERE r.token = ?1 AND r.expires > ?2 AND c.site = ?3)",
                                           {sha256_hex(token), now_secs(), site})));
}

DbResult<std::optional<std::string>> customer_stripe(DesignerDb& db, int64_t customer_id, std::string_view mode) {
    const auto stored =
        TRY(db.select_text("SELECT stripe FROM shop_customers WHERE id = ?1", {customer_id})).value_or("");
    // A mode may hold a ":" itself.
    const auto parts = split_last(stored, ":");
    // With "test:cus_9" stored, the mode "test" gives "cus_9" and "live" gives nothing. A customer
    // without a stored id has nothing to split, and ends here too.
    if (!parts || parts->before != mode || parts->after.empty()) return std::nullopt;
    return std::string(parts->after);
}

DbResult<> set_customer_stripe(DesignerDb& db, int64_t customer_id, std::string_view mode, std::string_view stripe_id) {
    // Replaces the id of whichever mode was stored before. The id must hold no ":", since reading
    // splits at the last one.
    return db.execute("UPDATE shop_customers SET stripe = ?2 WHERE id = ?1",
                      {customer_id, fmt::format("{}:{}", mode, stripe_id)});
}

DbResult<json::Array> customers_with_totals(DesignerDb& db, std::string_view site) {
    // The left join keeps customers who never ordered, with 0 orders, 0 spent and null for the
    // last two columns. A cancelled or unpaid order counts among the orders but adds nothing to
    // the sum: one of 500 cents and a cancelled one of 300 give 2 orders and 500 spent.
    return db.select(R"(
        SELECT c.id, c.name, c.email, c.phone, c.created, COUNT(o.id) AS orders,
            COALESCE(SUM(CASE WHEN o.status NOT IN ('cancelled', 'awaiting payment') THEN o.cents END), 0) AS spent,
            MAX(o.time) AS last, MAX(o.currency) AS currency
        FROM shop_customers c LEFT JOIN orders o ON o.cust = c.id AND o.site = c.site
        WHERE c.site = ?1 GROUP BY c.id ORDER BY c.id DESC LIMIT ?2)",
                     {site, most_customers_listed});
}

}  // namespace quenro
