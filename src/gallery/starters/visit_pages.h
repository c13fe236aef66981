#pragma once

#include <string_view>
#include <vector>

#include "site/site.h"

namespace quenro::gallery {

struct VisitPages {
    std::string_view title;           // of the About page
    std::string_view lead;            // likewise
    std::string_view call_to_action;  // the header button's label, which the Contact page repeats
    std::vector<std::string_view> fields;
};

// Completes a starter that shows a place or a thing in 3D: appends About and Contact, and turns the first and the
// last navigation link into links to them. The site has at least two navigation links.
void add_visit_pages(Site& site, const VisitPages& content);

}  // namespace quenro::gallery
