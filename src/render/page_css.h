#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "model/page.h"

namespace quenro {

using NodeVisitor = std::function<void(const Node& node, std::string_view parent_direction)>;

// Visits the node `id` of a repaired page and all below it, each before its children. Copies are passed over, though
// their children are not: they take their look from the original.
void walk_page_tree(const Page& page, std::string_view id, std::string_view parent_direction, const NodeVisitor& visit);

// The page's whole stylesheet: the three layers below, in their order. The designer's texts stand in it unchecked,
// so it is not safe inside markup as it is.
std::string page_css(const Page& page);

// The colour tokens, the dark scheme, the fonts and the rules that every page has.
std::string theme_css(const Page& page);

// Each node's rule and :hover rule.
std::string node_rules_css(const Page& page);

// The media blocks for tablets and phones, in which the designer's overrides beat the automatic rules.
std::string responsive_css(const Page& page);

}  // namespace quenro
