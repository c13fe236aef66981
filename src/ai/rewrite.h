#pragma once

// Giving a starter the words of a real business: what Claude is shown of it, and what an answer may change.

#include <span>
#include <string>
#include <vector>

#include "json/value.h"
#include "site/site.h"

namespace quenro::ai {

// The keys of the columns that hold words or prices, in the fields' order.
std::vector<std::string> text_field_keys(std::span<const Field> fields);

// An {id, text} for each node that has words of its own. An id is "L" for the layout or the page's index, then a
// colon and the node's id.
json::Value offered_texts(const Site& site);

// A {table, name, columns, rows} for each table, with its text columns only.
json::Value offered_tables(const Site& site);

// Applies an answer in the form of `answer_schema` to the site that was offered. It never fails: whatever wasn't
// offered or has the wrong form is skipped, and the site keeps its own.
void apply_rewrite(Site& site, const json::Value& answer);

}  // namespace quenro::ai
