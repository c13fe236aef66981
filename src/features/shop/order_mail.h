#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/app_state.h"
#include "db/orders.h"

namespace quenro::shop {

enum class OrderMailEvent { Received, Paid, Ready, Out, Done };

// The event for an order that reaches this stage; nothing for a stage that the customer isn't mailed about.
std::optional<OrderMailEvent> stage_mail_event(OrderStage stage);

// Mails the customer of a stored order, in their language and on the shop's behalf. It reads the order at once and
// sends in the background. Does nothing when mail is off, or there is no such order or no address.
void mail_order_status(AppState& state, std::string_view site, int64_t order_id, OrderMailEvent event);

}  // namespace quenro::shop
