#pragma once

#include "ai/claude.h"
#include "app/app_state.h"
#include "app/reply.h"
#include "features/assistant/assistant_state.h"
#include "net/request.h"

namespace quenro::assistant {

// Lets a request through to Claude when there is a key, the caller is signed in, and neither the caller's budget for
// the day nor the server's is used up. Calls made with what it gives count toward both, and end when the client leaves.
//
// This is the only check: calls that pass it together may carry a total beyond its cap.
Checked<ai::Claude> claude_gate(AppState& state, AssistantState& assistant, const Request& request);

}  // namespace quenro::assistant
