#pragma once

// The names in a React project's source, chosen so that it compiles whatever the designer called things.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/node.h"
#include "site/site.h"

namespace quenro {

// "Hero title" gives "heroTitle".
std::string prop_identifier(std::string_view name);

// A name for each node's prop, all different: "title", "title2", "photoSrc", "defaultText".
std::vector<std::string> prop_names(std::span<const Node* const> nodes);

// A name for each page's component, all different: "HomePage", "AboutPage", "AboutPage2".
std::vector<std::string> page_names(std::span<const SitePage> pages);

}  // namespace quenro
