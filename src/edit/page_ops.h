#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "json/value.h"
#include "model/page.h"

namespace quenro::edit {

// The id of the node for the editor to select after a command, if any.
using Selection = std::optional<std::string>;

// Applies one command to a repaired page, which is repaired again on success and unchanged on failure.
// The member "op" names the command:
//
//     set        id?, path, value              one field of the node, or of the page
//     add        parent, index?, kind, name    a new node in a box, or just after any other node
//     paste      parent, index?, part          a copy of the part, placed likewise
//     replace    id, part                      a copy of the part in the node's place
//     duplicate  id                            a copy just after the node
//     delete     id
//     wrap       id                            a new box around the node
//     move       id, by                        among its siblings
//     move_to    id, parent, index?            into any box
//     into       id                            into the nearest box before it
//     out        id                            to just after its parent
Result<Selection> apply_page_op(Page& page, const json::Value& op);

}  // namespace quenro::edit
