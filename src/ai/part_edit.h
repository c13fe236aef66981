#pragma once

// Changing a part of a page on instruction. A part travels in the form of `page_tree_schema`, both ways.

#include <string_view>

#include "ai/claude.h"
#include "base/result.h"
#include "base/task.h"
#include "json/value.h"
#include "model/page.h"

namespace quenro::ai {

// The node `top_id` and all inside it, in document order; no nodes when the page has no such id.
json::Value part_to_nodes(const Page& page, std::string_view top_id, const Tokens& theme);

// Gives the whole part after the change. Neither the part nor the answer is checked.
Task<Result<ClaudeAnswer>> change_part(const Claude& claude, const json::Value& part, std::string_view instruction);

}  // namespace quenro::ai
