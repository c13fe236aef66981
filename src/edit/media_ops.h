#pragma once

#include <cstddef>

#include "base/result.h"
#include "edit/page_ops.h"
#include "json/value.h"
#include "site/site.h"

namespace quenro::edit {

// Applies one command to a repaired site. A node is looked for in the layout, then in the page at `page_index`
// (the last page, if there are fewer; a site without pages has none, and a command for a page fails). These commands
// store the upload in "data" under a name made from "file":
//
//     share                            as the share picture; without "data" that is cleared
//     image          id                as the node's picture
//     exhibit_image  id, index, field  as an exhibit's picture, or its media file when "field" is "media"
//     item_image     coll, item, field as a value of a table's item
//
// "set" without an "id" sets a field of the site. Any other command goes to `apply_page_op`, once the "assets" that
// came with its part are stored. A failure may leave stored files behind, which the next repair removes.
Result<Selection> apply_media_op(Site& site, std::size_t page_index, const json::Value& op);

}  // namespace quenro::edit
