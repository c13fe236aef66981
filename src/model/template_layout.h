#pragma once

#include <cstdint>

#include "model/page.h"

namespace quenro {

// Whether the header leads to the pages "/", "/pricing", "/blog" and "/sign-in", or nowhere.
enum class LayoutLinks : std::uint8_t { Unlinked, Linked };

// The header and footer that the blank templates share.
Page template_layout(LayoutLinks links);

}  // namespace quenro
