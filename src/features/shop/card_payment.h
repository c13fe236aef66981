#pragma once

// From a stored card order to Stripe's payment page. Until it has its Checkout session the order is marked as
// starting, so that it can be found and undone if the server dies in between.

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

#include "app/app_state.h"
#include "base/result.h"
#include "base/task.h"
#include "db/shop_customers.h"
#include "features/shop/order.h"
#include "features/shop/stripe.h"

namespace quenro::shop {

struct CardPayment {
    Order order;
    std::optional<ShopCustomer> customer;
    StripeCredentials credentials;
    // A buyer who has left will never see the payment page, so there is no point in holding the stock any longer.
    std::stop_token buyer_left;
};

// Gives the address of the payment page, and the order then awaits payment. On a failure, which is a sentence for
// the buyer, the order is gone and its stock is back.
Task<Result<std::string>> start_card_payment(AppState& state, const CardPayment& payment);

// Undoes every order placed before that time that is still starting. Nobody may be waiting for any of them.
void undo_unstarted_payments(DesignerDb& db, int64_t placed_before);

}  // namespace quenro::shop
