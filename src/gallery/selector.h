#pragma once

#include <optional>
#include <string_view>

#include "site/site.h"

namespace quenro::gallery {

// Builds the gallery's starter of exactly that id with all its pages, or nothing for any other id, those of the
// blank templates included. The site has no effects or form names yet and is not repaired: see `starter_site`.
std::optional<Site> build_starter(std::string_view id);

}  // namespace quenro::gallery
