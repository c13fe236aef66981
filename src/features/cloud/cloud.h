#pragma once

// The link between a copy of Quenro and the hosted service, "the cloud". Both ends run this program.
//
// A self-hosted copy has a setup code. A desktop copy has none: it serves one cloud account on its designer's own
// computer, and works only for as long as the cloud confirms that account.

#include <optional>

#include "app/router.h"

namespace quenro::cloud {

void add_connect_routes(Router& routes);
void add_sync_routes(Router& routes);
void add_desktop_routes(Router& routes);

inline bool is_desktop_copy(const Settings& settings) {
    return !settings.cloud_url.empty() && settings.connect_code.empty();
}

// Takes away what a connect to the cloud that a crash cut short had made. For the start, before it makes an account.
void undo_unfinished_link(AppState& state);

// Whether this is a copy without any account yet, which its page at /connect gives its first.
bool awaits_first_account(AppState& state);

// Where the front page of a desktop copy leads, unless its designer works on this computer.
std::optional<Response> desktop_mode_redirect(AppState& state);

// What the server's status says about the link: null except on a desktop copy.
json::Value cloud_info(AppState& state);

// Checks the link now and every five minutes, until the server stops.
Task<> cloud_watch(AppState& state);

}  // namespace quenro::cloud
