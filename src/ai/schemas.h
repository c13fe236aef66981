#pragma once

// The JSON schemas that answers are held to, from the files in schemas/. They set no ranges, lengths or patterns:
// the prompts ask for those, and whoever reads an answer enforces them.

#include "json/value.h"

namespace quenro::ai {

// A page, or a part of one, as a flat list of nodes that name their parents.
json::Value page_tree_schema();
// One of the starters, a name for the site, and a reason.
json::Value pick_schema();
// New words, table rows, main colour and currency for a starter.
json::Value answer_schema();
// Translated texts by id.
json::Value texts_schema();

}  // namespace quenro::ai
