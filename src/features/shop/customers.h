#pragma once

// What the routes of a shop's customer accounts share.

#include <string>
#include <string_view>

#include "app/reply.h"
#include "db/shop_customers.h"
#include "json/value.h"
#include "net/request.h"

namespace quenro::shop {

// The route's {site}, or 400.
Checked<std::string> shop_site(const Request& request);

// The body's `email` in the form in which accounts are looked up.
std::string typed_email(const json::Value& body);

// Signs the customer in, and answers with the token and their details.
Reply issue_shop_token(DesignerDb& db, const ShopCustomer& customer);

}  // namespace quenro::shop
