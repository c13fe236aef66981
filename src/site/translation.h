#pragma once

#include <string_view>

#include "model/page.h"
#include "site/site.h"

namespace quenro {

// Gives every node that has words in `lang` those words as its text. Does nothing for the site's own language.
void apply_translation(const Site& site, Page& page, std::string_view lang);

// A copy of the site in that one language. Page titles and descriptions stay as they are.
Site site_in_language(const Site& site, std::string_view lang);

}  // namespace quenro
