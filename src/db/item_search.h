#pragma once

// Finding the rows of a site's data tables by a visitor's words.

#include <string_view>

#include "db/db.h"

namespace quenro {

struct ItemSearch {
    std::string_view site;
    std::string_view collection;  // empty for all
    std::string_view text;        // as typed: no character of it is an operator
};

// At most 30 items that hold every word of the text: `c` is the collection's id, `i` the item's, `data` its JSON text.
// One or two characters are looked for anywhere in that text, member names included. A site whose index a crash or a
// failure left short has it made whole first.
DbResult<json::Array> search_items(DesignerDb& db, const ItemSearch& search);

}  // namespace quenro
