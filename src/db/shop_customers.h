#pragma once

// A designer's `shop_customers`, with their sign-in and reset tokens. An account belongs to one site.
// Passwords arrive hashed. Tokens arrive as the browser holds them, and only their digests are stored.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/db.h"
#include "json/form.h"

namespace quenro {

struct ShopCustomer {
    int64_t id = 0;
    std::string name;
    std::string email;  // in lower case
    std::string phone;
};

struct ShopCredentials {
    ShopCustomer customer;
    std::string hash;
};

// Gives the new account's id. An address that the site knows already is a unique violation.
DbResult<int64_t> insert_shop_customer(DesignerDb& db, std::string_view site, const ShopCustomer& customer,
                                       std::string_view hash);
DbResult<std::optional<ShopCredentials>> shop_customer_by_email(DesignerDb& db, std::string_view site,
                                                                std::string_view email);
// Ends the customer's sign-ins and reset links.
DbResult<> set_customer_password(DesignerDb& db, int64_t customer_id, std::string_view hash);
// The customer's orders and chats stay, as a guest's. Another site's customer is left alone.
DbResult<> delete_shop_customer(DesignerDb& db, std::string_view site, int64_t customer_id);

// The one way to find who is signed in. Nothing for a token of another site's customer.
DbResult<std::optional<ShopCustomer>> shop_customer_by_token(DesignerDb& db, std::string_view site,
                                                             std::string_view token);
DbResult<> insert_shop_token(DesignerDb& db, std::string_view token, int64_t customer_id);
// Whether there was one.
DbResult<bool> delete_shop_token(DesignerDb& db, std::string_view token);

// The token is good for an hour.
DbResult<> add_shop_reset(DesignerDb& db, std::string_view token, int64_t customer_id);
DbResult<std::optional<ShopCustomer>> shop_customer_by_reset(DesignerDb& db, std::string_view site,
                                                             std::string_view token);

// Stripe knows a customer by another id in each mode. One is kept: nothing when it is another mode's.
DbResult<std::optional<std::string>> customer_stripe(DesignerDb& db, int64_t customer_id, std::string_view mode);
DbResult<> set_customer_stripe(DesignerDb& db, int64_t customer_id, std::string_view mode, std::string_view stripe_id);

// The newest 2000 accounts, each with what it has ordered.
DbResult<json::Array> customers_with_totals(DesignerDb& db, std::string_view site);

}  // namespace quenro

namespace quenro::json {

// clang-format off
template <> inline constexpr auto json_form<ShopCustomer> = record("ShopCustomer",
    key("id", &ShopCustomer::id),
    key("name", &ShopCustomer::name),
    key("email", &ShopCustomer::email),
    key("phone", &ShopCustomer::phone));
// clang-format on

}  // namespace quenro::json
