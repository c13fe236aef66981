#pragma once

// The neutral look that the blank templates share. They all belong to a made-up company, Acme.

#include <cstdint>
#include <string_view>

#include "model/builder.h"
#include "site/site.h"

namespace quenro::gallery {

// A site without pages, in the templates' theme.
Site template_site(std::string_view name, std::uint32_t width, Page layout);

// A white box with a thin border.
NodeBuilder add_white_card(NodeBuilder parent, std::string_view name);

}  // namespace quenro::gallery
