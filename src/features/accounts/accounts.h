/*
 * Declares the functions through which the account features add their routes to a router.
 */
#pragma once

#include "app/router.h"

namespace quenro::accounts {

void add_sign_in_routes(Router& routes);
void add_sign_up_routes(Router& routes);
void add_password_reset_routes(Router& routes);
void add_own_account_routes(Router& routes);
void add_administration_routes(Router& routes);

}  // namespace quenro::accounts
