#pragma once

#include <string>

#include "model/page.h"

namespace quenro {

// One page of a site, with what its menus and its document say of it.
struct SitePage {
    std::string title;  // the page's name in menus
    std::string path;   // "/" or "/" + a slug
    std::string description;
    std::string head_title;  // when not blank, the document's whole title
    Page page;

    bool operator==(const SitePage&) const = default;
};

}  // namespace quenro
