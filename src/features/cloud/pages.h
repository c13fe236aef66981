#pragma once

// The pages that a copy shows before, or in place of, its editor. Each is in English and Chinese.

#include <string_view>

#include "app/settings.h"
#include "net/response.h"

namespace quenro::cloud {

// The choice between working online and on this computer, with the card of `mode` marked.
Response start_page(const Settings& settings, std::string_view mode);

// Brings a cloud account to an empty copy. A copy with a setup code also offers to start anew.
Response connect_page(const Settings& settings);

// Stands in for the editor until the cloud confirms the account.
Response lock_page(const Settings& settings);

}  // namespace quenro::cloud
