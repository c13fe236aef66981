#pragma once

#include <optional>
#include <string_view>

#include "site/site.h"

namespace quenro::gallery {

// One of the blank templates, else the gallery's starter of that key, as its builder left it: without the final
// touches and the repair that `starter_site` adds.
std::optional<Site> template_by_key(std::string_view key);

}  // namespace quenro::gallery
