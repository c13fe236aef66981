#pragma once

#include <array>
#include <string_view>

#include "gallery/sections/content.h"
#include "model/page.h"
#include "site/site.h"

namespace quenro::gallery {

using LegalClauses = std::array<Passage, 8>;

// A repaired page of titled clauses under a note that asks the designer to adapt them.
Page legal_page(std::string_view name, const Heading& heading, const LegalClauses& clauses);

// Appends a privacy policy and terms of sale for a small shop, in the site's name and currency, and links them from
// the footer if the layout has one.
void add_legal_pages(Site& site);

}  // namespace quenro::gallery
