#pragma once

#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/reply.h"

namespace quenro::chat {

// Writes the picture of a data address into the site's chat folder, and gives the file's name. The name is random,
// and is all that keeps the picture from others.
Checked<std::string> keep_picture(AppState& state, std::string_view site, std::string_view data_address);

}  // namespace quenro::chat
