#pragma once

#include "app/app_state.h"
#include "net/dispatch.h"
#include "net/route_table.h"

namespace quenro {

// Decides what becomes of each request: a route's handler on a pool, or a file at once.
// It runs on the event threads, so it never waits for a database.
class FrontDoor {
public:
    FrontDoor(AppState& state, RouteTable routes) : state_(state), routes_(std::move(routes)) {}

    Dispatch admit(Request& request) const;
    // The route's answer to a request that it refuses from its head alone, such as one of a type that it never takes.
    std::optional<Response> refuse_head(const Request& head) const;

private:
    Dispatch route(Request& request) const;
    std::optional<Response> serve_files(const Request& request) const;

    AppState& state_;
    const RouteTable routes_;
};

}  // namespace quenro
