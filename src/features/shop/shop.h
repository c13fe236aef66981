/*
 * Declares the functions through which the parts of the shop add their HTTP routes to the router
 * they are given.
 */
#pragma once

#include "app/router.h"

namespace quenro::shop {

void add_settings_routes(Router& routes);
void add_stock_routes(Router& routes);
void add_placement_routes(Router& routes);
void add_checkout_routes(Router& routes);
void add_order_handling_routes(Router& routes);

void add_customer_routes(Router& routes);
void add_password_reset_routes(Router& routes);
void add_customer_list_routes(Router& routes);
void add_connected_account_routes(Router& routes);

}  // namespace quenro::shop
