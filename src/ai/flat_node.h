#pragma once

// A node as it travels to and from Claude: one flat object, as `page_tree_schema` describes it.

#include <string_view>

#include "json/value.h"
#include "model/node.h"

namespace quenro::ai {

// Pictures, links and the other settings that the schema lacks are left out.
json::Value node_to_flat(const Node& node, std::string_view parent_id);

// Takes any value: a member that is missing or of another type keeps its default, and numbers are brought into range.
// The node has no id and no children yet.
Node node_from_flat(const json::Value& flat);

}  // namespace quenro::ai
