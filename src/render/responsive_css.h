#pragma once

#include <string>

#include "model/page.h"

namespace quenro {

// The contents of the two media blocks, one rule a line. A phone gets both.
struct ResponsiveRules {
    std::string tablet;
    std::string phone;
};

// Appends what the node's own layout calls for on a small screen: grids lose columns, rows stack or wrap, and wide
// boxes, wide padding and large type shrink.
void auto_responsive_rules(ResponsiveRules& rules, const Page& page, const Node& node);

// The rule for one of the node's overrides; empty when that sets nothing.
std::string override_rule(const Node& node, const Over& over);

// Appends the rules of the designer's own overrides.
void write_override_rules(ResponsiveRules& rules, const Node& node);

}  // namespace quenro
