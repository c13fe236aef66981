#pragma once

#include <optional>
#include <string_view>

#include "site/site.h"

namespace quenro::gallery {

// Builds the starter of exactly that id if it is one of those in the design of `build_more_site`.
std::optional<Site> build_more_starter(std::string_view id);

}  // namespace quenro::gallery
