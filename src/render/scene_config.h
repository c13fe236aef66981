#pragma once

#include <string>
#include <string_view>

#include "model/page.h"

namespace quenro {

// All that the 3D viewer learns of a scene node, as compact JSON with every member present.
std::string scene_config_json(const Page& page, const Node& node);

// The colour that "$name" stands for in the page's theme, or the empty text; any other value as it is.
std::string_view token_color(const Page& page, std::string_view value);

}  // namespace quenro
