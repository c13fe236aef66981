#pragma once

#include <string>
#include <string_view>

#include "model/page.h"

namespace quenro {

// The head's links that load the theme's fonts; empty when neither is one of the web fonts on offer.
std::string page_fonts(const Page& page);

// The link and rule that set a Persian page in a font made for its script; empty for any other language.
std::string persian_font_link(std::string_view lang);

}  // namespace quenro
