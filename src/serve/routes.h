#pragma once

#include "app/app_state.h"
#include "features/assistant/assistant_state.h"
#include "features/chat/chat_state.h"
#include "features/visitors/wall_state.h"
#include "net/route_table.h"

namespace quenro {

// What the features keep for themselves, each handed to its own routes. It must outlive the routes and every task
// that they start, so it is made before the AppState, whose pools end with it.
struct FeatureStates {
    explicit FeatureStates(const Settings& settings) : assistant(settings) {}

    visitors::WallState wall;
    chat::ChatState chat;
    assistant::AssistantState assistant;
};

// The routes of every feature.
RouteTable build_routes(AppState& state, FeatureStates& features);

}  // namespace quenro
