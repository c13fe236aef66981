#pragma once

#include "app/router.h"
#include "features/assistant/assistant_state.h"

namespace quenro::assistant {

void add_assistant_routes(Router& routes, AssistantState& assistant);

}  // namespace quenro::assistant
