#pragma once

#include <string_view>

#include "app/app_state.h"
#include "app/reply.h"

namespace quenro::projects {

// `unpublish_site` at a designer's own wish: 409 for the server's front page. The caller holds the owner's lock.
Checked<> take_off_line(AppState& state, std::string_view site_id);

}  // namespace quenro::projects
