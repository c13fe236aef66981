#pragma once

#include "base/result.h"
#include "json/value.h"
#include "model/page.h"

namespace quenro::ai {

// Builds a repaired page, with ids of its own, from an answer in the form of `page_tree_schema`. It fails only when
// there are no nodes. Of two nodes with one id the first stays, a node without a usable parent goes under the root,
// and nodes whose parents form a loop are dropped.
Result<Page> page_from_answer(const json::Value& answer);

}  // namespace quenro::ai
