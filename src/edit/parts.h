#pragma once

// A part is a piece of a page carried on its own: a `Page` of which only `root` and `nodes` matter.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/page.h"

namespace quenro::edit {

// The node and all below it, with their ids; none for an unknown id.
std::optional<Page> extract_part(const Page& page, std::string_view id);

// Copies the part's node `start`, which must exist, and all that it reaches into the page under fresh ids, each node
// once. Returns the id of the top copy, which has no parent yet. The part may be malformed in any way.
std::string insert_part(Page& page, const Page& part, std::string_view start);

// The same for a node of the page itself.
std::string copy_subtree(Page& page, std::string_view id);
std::vector<std::string> copy_subtrees(Page& page, std::span<const std::string> ids);

}  // namespace quenro::edit
