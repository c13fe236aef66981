#pragma once

// A site's live chat: visitors write to its staff, send pictures and call them.

#include "app/router.h"
#include "features/chat/chat_state.h"

namespace quenro::chat {

void add_joining_routes(Router& routes);
void add_message_routes(Router& routes, ChatState& chat);
void add_picture_routes(Router& routes);
void add_long_poll_routes(Router& routes, ChatState& chat);
void add_call_routes(Router& routes, ChatState& chat);
void add_staff_routes(Router& routes);

}  // namespace quenro::chat
