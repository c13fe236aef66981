#pragma once

#include <optional>
#include <string_view>

#include "site/site.h"

namespace quenro::gallery {

// The ready-made site called `key` ("website", "saas", "zh-restaurant"), finished and repaired, or
// nothing when no starter has that key. Keys are matched exactly. Every call builds a new site and
// shares nothing, so any thread may call it.
std::optional<Site> starter_site(std::string_view key);

}  // namespace quenro::gallery
